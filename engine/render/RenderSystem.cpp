#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StreamStorage.h"
#include "engine/render/UiPainter.h"

#include <algorithm>

namespace Snow
{

/// The frame being built and the builder's scratch, kept between frames.
struct RenderFrameState
{
    FrameBuilder builder;
    UiPainter ui;
    FrameData frame;
    // The stream buffers a GPU would keep, for a frame built without one.
    StreamStorage storage;
};

namespace
{
RenderBackendKind g_defaultBackend = RenderBackendKind::Null;
}

void RenderSystem::SetDefaultBackend(RenderBackendKind kind)
{
    g_defaultBackend = kind;
}

RenderBackendKind RenderSystem::DefaultBackend()
{
    return g_defaultBackend;
}

RenderSystem::RenderSystem(Scene& scene)
    : System(scene),
      m_kind(RenderBackendKind::Null),
      m_world(std::make_unique<RenderWorld>()),
      m_frame(std::make_unique<RenderFrameState>())
{
    if (g_defaultBackend == RenderBackendKind::OpenGL)
    {
        m_backend = CreateGlBackend();
        if (m_backend)
            m_kind = RenderBackendKind::OpenGL;
        else
            Log::Error("Renderer: OpenGL 3.3 is not available; nothing will be drawn");
    }
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Draw()
{
    ++m_stats.frames;
    if (!m_backend && !m_buildWithoutGpu)
    {
        FrameBuilder::Count(*m_world, m_stats);
        return;
    }
    FrameData& frame = m_frame->frame;
    m_frame->builder.Build(*m_world, m_settings, Screen::Width(), Screen::Height(), frame);
    m_frame->ui.Paint(GetScene(), frame, m_frame->builder.SpriteMaterial().get(),
                      m_frame->builder.TextMaterial().get());
    // One glyph a frame (2 to 4 ms here): the printable set is ready some 95 frames in, on the start screen.
    GlyphAtlas::Shared().WarmUp(1);
    StreamUploadStats uploads;
    if (m_backend)
    {
        m_backend->DrawFrame(frame);
        uploads = m_backend->LastUpload();
    }
    else
        uploads = m_frame->storage.Plan(frame);
    m_stats.streamBytes = uploads.bytes;
    m_stats.streamAllocations = uploads.allocations;
    FrameBuilder::Measure(frame, m_stats);
    m_stats.particles = 0;
    for (int n : m_world->ParticleCounts()) m_stats.particles += n;
    m_stats.sprites = static_cast<int>(m_world->Sprites().size());
    m_stats.texts = static_cast<int>(m_world->Texts().size());
    if (m_backend)
        for (const Overlay& o : m_overlays)
            if (o.draw)
                o.draw();
}

int RenderSystem::StreamVertexCount() const
{
    return static_cast<int>(m_frame->frame.vertices.size());
}

int RenderSystem::StreamIndexCount() const
{
    return static_cast<int>(m_frame->frame.indices.size());
}

bool RenderSystem::ReadPixels(std::vector<Color32>& pixels, int& width, int& height)
{
    return m_backend && m_backend->ReadPixels(pixels, width, height);
}

bool RenderSystem::SaveScreenshot(const std::string& path)
{
    std::vector<Color32> pixels;
    int w = 0;
    int h = 0;
    if (!ReadPixels(pixels, w, h))
    {
        Log::Error("Screenshot: nothing was drawn (no GPU); {0} not written", path);
        return false;
    }
    return PngWriter::Write(path, w, h, pixels, 3);
}

bool RenderSystem::RenderCameraToPixels(Camera& camera, const Color& clear, std::vector<Color32>& pixels,
                                        int& width, int& height)
{
    if (!m_backend)
        return false;
    FrameData& frame = m_frame->frame;
    m_frame->builder.Build(*m_world, m_settings, Screen::Width(), Screen::Height(), frame, &camera);
    m_frame->ui.Paint(GetScene(), frame, m_frame->builder.SpriteMaterial().get(),
                      m_frame->builder.TextMaterial().get());
    // A camera alone shows world-space canvases but not the screen overlay.
    frame.ui.clear();
    for (int i = 0; i < frame.passCount; ++i)
    {
        frame.passes[static_cast<size_t>(i)].clear = clear;
        frame.passes[static_cast<size_t>(i)].clearColor = true;
    }
    return m_backend->DrawToPixels(frame, clear, pixels, width, height);
}

int RenderSystem::AddOverlay(std::function<void()> draw)
{
    const int id = m_nextOverlay++;
    m_overlays.push_back({id, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(int id)
{
    m_overlays.erase(
        std::remove_if(m_overlays.begin(), m_overlays.end(), [id](const Overlay& o) { return o.id == id; }),
        m_overlays.end());
}

}  // namespace Snow
