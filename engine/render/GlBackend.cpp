#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/GlResources.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/StreamStorage.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace Snow
{

using namespace Gl;

namespace
{
struct Target
{
    GLuint fbo = 0;
    GLuint color = 0;  // renderbuffer (multisampled) or texture (resolved)
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
    bool texture = false;
};

constexpr GLuint kInstanceFirstLocation = 5;

void Uniform(GLint loc, const Color& c)
{
    if (loc >= 0)
        glUniform4f(loc, c.r, c.g, c.b, c.a);
}

class GlBackend final : public RenderBackend
{
public:
    bool Init();
    ~GlBackend() override;
    void DrawFrame(const FrameData& frame) override;
    StreamUploadStats LastUpload() const override { return m_uploads; }
    bool ReadPixels(std::vector<Color32>& pixels, int& width, int& height) override;
    bool DrawToPixels(const FrameData& frame, const Color& clear, std::vector<Color32>& pixels, int& width,
                      int& height) override;

private:
    void Collect();
    void EnsureTarget(Target& t, int w, int h, int samples, bool texture);
    void FreeTarget(Target& t);
    void Render(const FrameData& frame, GLuint fbo);
    void UploadStream(const FrameData& frame);
    void DrawItemNow(const DrawItem& item, const CameraPass* pass, const FrameData& frame, const Matrix4& vp);
    GlMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* tex);
    bool ReadTarget(const Target& t, std::vector<Color32>& pixels, int& width, int& height);
    void PresentInWindow(const FrameData& frame);

    std::shared_ptr<GlContextToken> m_token = std::make_shared<GlContextToken>();
    Program m_programs[4];
    // One set of stream buffers per place in the storage's ring.
    struct StreamSet
    {
        GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    };
    StreamSet m_sets[StreamStorage::kRing];
    const StreamSet& Stream() const { return m_sets[m_storage.Set()]; }
    StreamStorage m_storage;
    StreamUploadStats m_uploads;
    Target m_msaa;
    Target m_resolved;
    Target m_capture;
    int m_maxSamples = 0;
    std::vector<Color32> m_readBack;
};

bool GlBackend::Init()
{
#ifndef __EMSCRIPTEN__
    // A browser's WebGL2 context is OpenGL ES 3.0 by definition; only the desktop can hand out less.
    if (epoxy_gl_version() < 33)
    {
        Log::Error("Renderer: OpenGL {0}.{1} found, 3.3 needed", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        return false;
    }
#endif
    const char* defines[4] = {"TOON", "UNLIT", "SPRITE", "TEXT"};
    for (int i = 0; i < 4; ++i)
        if (!Link(m_programs[i], defines[i]))
            return false;
    for (StreamSet& set : m_sets)
    {
        glGenVertexArrays(1, &set.vao);
        glGenBuffers(1, &set.vbo);
        glGenBuffers(1, &set.ibo);
        glGenBuffers(1, &set.instances);
        glBindVertexArray(set.vao);
        glBindBuffer(GL_ARRAY_BUFFER, set.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, set.ibo);
        SetVertexLayout();
        // The storage is made here, before play, at the size StreamStorage starts from.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(StreamStorage::InitialBytes(StreamStorage::kVertices)),
                     nullptr, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(StreamStorage::InitialBytes(StreamStorage::kIndices)), nullptr,
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, set.instances);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(StreamStorage::InitialBytes(StreamStorage::kInstances)), nullptr,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    Log::Info("Renderer: {0} ({1})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

GlBackend::~GlBackend()
{
    Collect();
    m_token->alive = false;
    for (Program& p : m_programs)
        if (p.id)
            glDeleteProgram(p.id);
    for (StreamSet& set : m_sets)
    {
        glDeleteVertexArrays(1, &set.vao);
        const GLuint buffers[3] = {set.vbo, set.ibo, set.instances};
        glDeleteBuffers(3, buffers);
    }
    FreeTarget(m_msaa);
    FreeTarget(m_resolved);
    FreeTarget(m_capture);
}

void GlBackend::Collect()
{
    GlContextToken& t = *m_token;
    if (!t.deadBuffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(t.deadBuffers.size()), t.deadBuffers.data());
    if (!t.deadArrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(t.deadArrays.size()), t.deadArrays.data());
    if (!t.deadTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(t.deadTextures.size()), t.deadTextures.data());
    t.deadBuffers.clear();
    t.deadArrays.clear();
    t.deadTextures.clear();
}

void GlBackend::FreeTarget(Target& t)
{
    if (t.fbo)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.texture && t.color)
        glDeleteTextures(1, &t.color);
    else if (t.color)
        glDeleteRenderbuffers(1, &t.color);
    if (t.depth)
        glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void GlBackend::EnsureTarget(Target& t, int w, int h, int samples, bool texture)
{
    if (t.fbo && t.width == w && t.height == h && t.samples == samples && t.texture == texture)
        return;
    FreeTarget(t);
    t.width = w;
    t.height = h;
    t.samples = samples;
    t.texture = texture;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (texture)
    {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    else
    {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: off-screen target {0} x {1} is incomplete", w, h);
}

GlMesh& GlBackend::MeshFor(const Mesh& mesh)
{
    auto* gpu = dynamic_cast<GlMesh*>(mesh.GetGpu());
    if (!gpu || !gpu->BelongsTo(m_token.get()))
    {
        auto made = std::make_unique<GlMesh>(m_token);
        gpu = made.get();
        mesh.SetGpu(std::move(made));
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        SetVertexLayout();
        glBindBuffer(GL_ARRAY_BUFFER, Stream().instances);
        for (GLuint i = 0; i < 5; ++i)
        {
            glEnableVertexAttribArray(kInstanceFirstLocation + i);
            glVertexAttribDivisor(kInstanceFirstLocation + i, 1);
        }
        glBindVertexArray(0);
    }
    if (gpu->version != mesh.Version())
    {
        // Interleave once per change; static meshes pay this a single time.
        std::vector<StreamVertex> verts(mesh.Vertices().size());
        const auto& n = mesh.Normals();
        const auto& c = mesh.Colors();
        const auto& uv = mesh.UVs();
        for (size_t i = 0; i < verts.size(); ++i)
        {
            verts[i].position = mesh.Vertices()[i];
            verts[i].normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
            verts[i].color = i < c.size() ? c[i] : Color32{};
            verts[i].uv = i < uv.size() ? uv[i] : Vector2(0.0f);
            verts[i].extra = {0, 0, 0, 0};
        }
        std::vector<std::uint32_t> idx(mesh.Indices());
        for (std::uint32_t& v : idx)
            if (v >= verts.size())
                v = 0;
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(StreamVertex)),
                     verts.data(), mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        gpu->indexCount = verts.empty() ? 0 : static_cast<int>(idx.size());
        gpu->version = mesh.Version();
    }
    return *gpu;
}

GLuint GlBackend::TextureFor(const Texture* tex)
{
    if (!tex)
        tex = Texture::White().get();
    auto* gpu = dynamic_cast<GlTexture*>(tex->GetGpu());
    if (!gpu || !gpu->BelongsTo(m_token.get()))
    {
        auto made = std::make_unique<GlTexture>(m_token);
        gpu = made.get();
        tex->SetGpu(std::move(made));
    }
    if (gpu->version != tex->Version())
    {
        glBindTexture(GL_TEXTURE_2D, gpu->tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->Pixels().data());
        const GLint filter = tex->GetFilter() == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu->version = tex->Version();
    }
    return gpu->tex;
}

void GlBackend::UploadStream(const FrameData& frame)
{
    // Each buffer keeps its storage (see StreamStorage) and the frame is written into the next set's.
    const auto upload = [&](GLenum target, StreamStorage::Buffer b, const void* data)
    {
        const size_t bytes = StreamStorage::BytesOf(frame, b);
        if (m_storage.Grow(b, bytes))
        {
            glBufferData(target, static_cast<GLsizeiptr>(m_storage.Capacity(b)), nullptr, GL_STREAM_DRAW);
            ++m_uploads.allocations;
        }
        if (bytes > 0)
            glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        m_uploads.bytes += bytes;
    };
    m_storage.Next();
    glBindBuffer(GL_ARRAY_BUFFER, Stream().instances);
    upload(GL_ARRAY_BUFFER, StreamStorage::kInstances, frame.instances.data());
    glBindVertexArray(Stream().vao);
    glBindBuffer(GL_ARRAY_BUFFER, Stream().vbo);
    upload(GL_ARRAY_BUFFER, StreamStorage::kVertices, frame.vertices.data());
    upload(GL_ELEMENT_ARRAY_BUFFER, StreamStorage::kIndices, frame.indices.data());
    glBindVertexArray(0);
}

void GlBackend::DrawItemNow(const DrawItem& item, const CameraPass* pass, const FrameData& frame,
                            const Matrix4& vp)
{
    const Material* mat = item.material;
    int programIndex = 2;
    if (item.shader == DrawShader::Text)
        programIndex = 3;
    else if (mat)
        switch (mat->GetShader())
        {
            case ShaderKind::Toon:
                programIndex = 0;
                break;
            case ShaderKind::Unlit:
            case ShaderKind::UnlitTransparent:
                programIndex = 1;
                break;
            case ShaderKind::Sprite:
                programIndex = 2;
                break;
        }
    const Program& p = m_programs[programIndex];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &vp[0][0]);
    Uniform(p.color, mat ? mat->MainColor() : Color::White());
    Uniform(p.shadowColor, mat ? mat->ShadowColor() : Color::White());
    Uniform(p.rimColor, mat ? mat->RimColor() : Color::Black());
    if (p.threshold >= 0)
        glUniform1f(p.threshold, mat ? mat->ShadeThreshold() : 0.56f);
    if (p.softness >= 0)
        glUniform1f(p.softness, mat ? std::max(mat->ShadeSoftness(), 0.001f) : 0.08f);
    if (p.vertexAlphaOnly >= 0)
        glUniform1f(p.vertexAlphaOnly, mat ? mat->VertexAlphaOnly() : 0.0f);
    const Vector3 light = frame.settings.lightDirection;
    glUniform3f(p.lightDir, light.x, light.y, light.z);
    const bool fog = item.fog && pass && frame.settings.fog;
    glUniform1i(p.fogOn, fog ? 1 : 0);
    if (pass)
    {
        glUniform3f(p.cameraPos, pass->position.x, pass->position.y, pass->position.z);
        glUniform3f(p.cameraForward, pass->forward.x, pass->forward.y, pass->forward.z);
    }
    Uniform(p.fogColor, frame.settings.fogColor);
    glUniform3f(p.fog, frame.settings.fogStart, frame.settings.fogEnd, frame.settings.fogMax);
    if (p.texture >= 0)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      TextureFor(item.texture ? item.texture : (mat ? mat->GetTexture().get() : nullptr)));
        glUniform1i(p.texture, 0);
    }

    if (item.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(item.depthWrite ? GL_TRUE : GL_FALSE);
    switch (item.blend)
    {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    if (item.scissor.width > 0.0f)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(item.scissor.x), static_cast<GLint>(item.scissor.y),
                  static_cast<GLsizei>(item.scissor.width), static_cast<GLsizei>(item.scissor.height));
    }
    else if (pass)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(pass->pixelRect.x), static_cast<GLint>(pass->pixelRect.y),
                  static_cast<GLsizei>(pass->pixelRect.width), static_cast<GLsizei>(pass->pixelRect.height));
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }

    if (item.instanced)
    {
        GlMesh& gm = MeshFor(*item.mesh);
        if (gm.indexCount == 0)
            return;
        glBindVertexArray(gm.vao);
        glBindBuffer(GL_ARRAY_BUFFER, Stream().instances);
        const size_t base = static_cast<size_t>(item.first) * sizeof(InstanceData);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(
                kInstanceFirstLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                reinterpret_cast<void*>(base + offsetof(InstanceData, world) + i * sizeof(Vector4)));
        glVertexAttribPointer(kInstanceFirstLocation + 4, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
        glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, item.count);
    }
    else
    {
        glBindVertexArray(Stream().vao);
        // Streamed vertices are already in world (or screen) space: identity matrix, white tint.
        glVertexAttrib4f(kInstanceFirstLocation + 0, 1, 0, 0, 0);
        glVertexAttrib4f(kInstanceFirstLocation + 1, 0, 1, 0, 0);
        glVertexAttrib4f(kInstanceFirstLocation + 2, 0, 0, 1, 0);
        glVertexAttrib4f(kInstanceFirstLocation + 3, 0, 0, 0, 1);
        glVertexAttrib4f(kInstanceFirstLocation + 4, 1, 1, 1, 1);
        glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(item.first) * sizeof(std::uint32_t)));
    }
}

void GlBackend::Render(const FrameData& frame, GLuint fbo)
{
    Collect();
    UploadStream(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, frame.width, frame.height);
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    // Outside every viewport the screen is black, as letterboxing should be.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < frame.passCount; ++i)
    {
        const CameraPass& pass = frame.passes[static_cast<size_t>(i)];
        const GLint x = static_cast<GLint>(pass.pixelRect.x), y = static_cast<GLint>(pass.pixelRect.y);
        const GLsizei w = static_cast<GLsizei>(pass.pixelRect.width),
                      h = static_cast<GLsizei>(pass.pixelRect.height);
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        if (pass.clearColor)
        {
            glClearColor(pass.clear.r, pass.clear.g, pass.clear.b, pass.clear.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        else
        {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Matrix4 vp = pass.projection * pass.view;
        for (const DrawItem& item : pass.items) DrawItemNow(item, &pass, frame, vp);
    }
    if (!frame.ui.empty())
    {
        glViewport(0, 0, frame.width, frame.height);
        const Matrix4 ortho = glm::orthoLH_NO(0.0f, static_cast<float>(frame.width), 0.0f,
                                              static_cast<float>(frame.height), -1.0f, 1.0f);
        for (const DrawItem& item : frame.ui) DrawItemNow(item, nullptr, frame, ortho);
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void GlBackend::DrawFrame(const FrameData& frame)
{
    m_uploads = {};
    if (frame.width <= 0 || frame.height <= 0)
        return;
    const int samples = std::min(4, m_maxSamples);
    EnsureTarget(m_msaa, frame.width, frame.height, samples, false);
    EnsureTarget(m_resolved, frame.width, frame.height, 0, true);
    Render(frame, m_msaa.fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved.fbo);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    PresentInWindow(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::PresentInWindow(const FrameData& frame)
{
    // The screen may be a frame inside a wider window: the window around it is painted black (the bars)
    // and the picture copied into the frame pixel for pixel.
    const Rect at = Screen::FrameInWindow();
    const GLint x = static_cast<GLint>(at.x);
    const GLint y = static_cast<GLint>(at.y);
    if (x != 0 || y != 0 || Screen::WindowWidth() != frame.width || Screen::WindowHeight() != frame.height)
    {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, Screen::WindowWidth(), Screen::WindowHeight());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, frame.width, frame.height, x, y, x + frame.width, y + frame.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool GlBackend::ReadTarget(const Target& t, std::vector<Color32>& pixels, int& width, int& height)
{
    if (!t.fbo || t.width <= 0 || t.height <= 0)
        return false;
    width = t.width;
    height = t.height;
    m_readBack.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    pixels.resize(m_readBack.size());
    // GL reads bottom row first; images are handed out top row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)],
                    &m_readBack[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width)],
                    static_cast<size_t>(width) * sizeof(Color32));
    return true;
}

bool GlBackend::ReadPixels(std::vector<Color32>& pixels, int& width, int& height)
{
    return ReadTarget(m_resolved, pixels, width, height);
}

bool GlBackend::DrawToPixels(const FrameData& frame, const Color& /*clear*/, std::vector<Color32>& pixels,
                             int& width, int& height)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    const int samples = std::min(4, m_maxSamples);
    EnsureTarget(m_msaa, frame.width, frame.height, samples, false);
    EnsureTarget(m_capture, frame.width, frame.height, 0, true);
    Render(frame, m_msaa.fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_capture.fbo);
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ReadTarget(m_capture, pixels, width, height);
}
}  // namespace

std::unique_ptr<RenderBackend> CreateGlBackend()
{
    auto backend = std::make_unique<GlBackend>();
    if (!backend->Init())
        return nullptr;
    return backend;
}

}  // namespace Snow
