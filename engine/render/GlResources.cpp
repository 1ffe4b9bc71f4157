#include "engine/render/GlResources.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

#include <cstddef>

namespace Snow::Gl
{

GLuint Compile(GLenum type, const std::string& src)
{
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("Renderer: shader did not compile: {0}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& p, const char* define)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, std::string(GlShaders::kVersionLine) + GlShaders::kVertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, std::string(GlShaders::kVersionLine) + "#define " + define +
                                                      "\n" + GlShaders::kFragment);
    if (!vs || !fs)
        return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        Log::Error("Renderer: shader did not link: {0}", log);
        return false;
    }
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = u("uViewProjection");
    p.color = u("uColor");
    p.shadowColor = u("uShadowColor");
    p.rimColor = u("uRimColor");
    p.threshold = u("uThreshold");
    p.softness = u("uSoftness");
    p.vertexAlphaOnly = u("uVertexAlphaOnly");
    p.lightDir = u("uLightDir");
    p.cameraPos = u("uCameraPos");
    p.cameraForward = u("uCameraForward");
    p.fogColor = u("uFogColor");
    p.fog = u("uFog");
    p.fogOn = u("uFogOn");
    p.texture = u("uTexture");
    return true;
}

void SetVertexLayout()
{
    const GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, extra)));
}

}  // namespace Snow::Gl
