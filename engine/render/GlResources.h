#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

#include "engine/render/GlApi.h"

#include <memory>
#include <string>
#include <vector>

// GL objects of the OpenGL backend, kept apart from the drawing itself. Only the backend includes this.
namespace Snow::Gl
{

/// GL names die with the context; resources made under an older backend are simply made again. Names
/// freed while the context lives are queued here and deleted at the next frame.
struct GlContextToken
{
    std::vector<GLuint> deadBuffers;
    std::vector<GLuint> deadArrays;
    std::vector<GLuint> deadTextures;
    bool alive = true;
};

class GlMesh final : public GpuResource
{
public:
    explicit GlMesh(std::shared_ptr<GlContextToken> token) : m_token(std::move(token))
    {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    ~GlMesh() override
    {
        if (!m_token->alive)
            return;
        m_token->deadArrays.push_back(vao);
        m_token->deadBuffers.push_back(vbo);
        m_token->deadBuffers.push_back(ibo);
    }
    bool BelongsTo(const GlContextToken* t) const { return m_token.get() == t; }

    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;

private:
    std::shared_ptr<GlContextToken> m_token;
};

class GlTexture final : public GpuResource
{
public:
    explicit GlTexture(std::shared_ptr<GlContextToken> token) : m_token(std::move(token))
    {
        glGenTextures(1, &tex);
    }
    ~GlTexture() override
    {
        if (m_token->alive)
            m_token->deadTextures.push_back(tex);
    }
    bool BelongsTo(const GlContextToken* t) const { return m_token.get() == t; }

    GLuint tex = 0;
    std::uint64_t version = 0;

private:
    std::shared_ptr<GlContextToken> m_token;
};

struct Program
{
    GLuint id = 0;
    GLint viewProjection = -1, color = -1, shadowColor = -1, rimColor = -1, threshold = -1, softness = -1, vertexAlphaOnly = -1;
    GLint lightDir = -1, cameraPos = -1, cameraForward = -1, fogColor = -1, fog = -1, fogOn = -1,
          texture = -1;
};

/// Compiles one stage; 0 with an error line when it fails.
GLuint Compile(GLenum type, const std::string& src);
/// Links the shared vertex stage with the fragment stage under `define` and looks up the uniforms.
bool Link(Program& p, const char* define);
/// The vertex attributes of `StreamVertex` on the bound array and vertex buffers (locations 0..4).
void SetVertexLayout();

}  // namespace Snow::Gl
