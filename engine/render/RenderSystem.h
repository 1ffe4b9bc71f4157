#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/System.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Snow
{

class Camera;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class RenderBackend;
class RenderWorld;
struct RenderFrameState;

/// Which backend draws: none (headless runs count what they would draw) or OpenGL 3.3.
enum class RenderBackendKind
{
    Null,
    OpenGL,
};

/// Draws the scene every frame: every live camera in increasing depth, each drawing opaque batches
/// (instanced by mesh and material), blob shadows, dynamic meshes, sprites, particles and world texts,
/// then the UI canvases over it all. Renderers register themselves when they come alive, so drawing
/// never scans the scene.
///
///     auto& rs = Scene::Current().GetSystem<RenderSystem>();
///     rs.Settings().fogEnd = 50.0f;
///     int calls = rs.Stats().drawCalls;
class RenderSystem : public System
{
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    /// The backend new render systems start with; the window switches it to OpenGL once its context exists.
    static void SetDefaultBackend(RenderBackendKind kind);
    static RenderBackendKind DefaultBackend();
    RenderBackendKind BackendKind() const { return m_kind; }

    RenderSettings& Settings() { return m_settings; }
    const RenderSettings& Settings() const { return m_settings; }
    /// What the last drawn frame cost.
    const RenderStats& Stats() const { return m_stats; }

    void Draw() override;

    /// Without a GPU the frame is only counted; with this set it is built in full, draw list and stream
    /// included, as a GPU frame would be (benchmarks, exact headless stats).
    void SetBuildWithoutGpu(bool build) { m_buildWithoutGpu = build; }
    bool BuildsWithoutGpu() const { return m_buildWithoutGpu; }
    /// Vertices and indices streamed in the last built frame (merged meshes, sprites, particles, texts, UI).
    int StreamVertexCount() const;
    int StreamIndexCount() const;

    /// The frame drawn last, RGBA rows from the top; false (and nothing written) without a GPU.
    bool ReadPixels(std::vector<Color32>& pixels, int& width, int& height);
    /// Writes the frame drawn last as a PNG; false with an error line when it cannot.
    bool SaveScreenshot(const std::string& path);
    /// Draws one camera into an off-screen image of the screen's size, clearing to `clear` first
    /// (a zero-alpha clear keeps the background transparent); false without a GPU.
    bool RenderCameraToPixels(Camera& camera, const Color& clear, std::vector<Color32>& pixels, int& width,
                              int& height);

    /// Drawing called after the 3D scene and the UI, before the frame is shown (developer overlays).
    /// Returns an id for `RemoveOverlay`.
    int AddOverlay(std::function<void()> draw);
    void RemoveOverlay(int id);

private:
    friend class MeshRenderer;
    friend class ParticleSystem;
    friend class SpriteRenderer;
    friend class TextMesh;

    RenderWorld& World() { return *m_world; }

    RenderBackendKind m_kind;
    RenderSettings m_settings;
    RenderStats m_stats;
    std::unique_ptr<RenderWorld> m_world;
    std::unique_ptr<RenderBackend> m_backend;
    std::unique_ptr<RenderFrameState> m_frame;
    struct Overlay
    {
        int id;
        std::function<void()> draw;
    };
    std::vector<Overlay> m_overlays;
    int m_nextOverlay = 1;
    bool m_buildWithoutGpu = false;
};

}  // namespace Snow
