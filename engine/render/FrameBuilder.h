#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

#include <memory>
#include <vector>

namespace Snow
{

class Camera;
class RenderWorld;
class TextMesh;
class ParticleSystem;

/// Turns the registered renderers into a frame of draw calls: culls against each camera, gathers the
/// instance data of every batch, merges dynamic meshes, sprites, particles, blob shadows and texts into
/// the shared stream. Keeps its scratch buffers between frames so a steady frame allocates nothing.
class FrameBuilder
{
public:
    FrameBuilder();

    /// Fills `frame` for every live camera, or for `only` when given. [Units: width and height in pixels]
    void Build(RenderWorld& world, const RenderSettings& settings, int width, int height, FrameData& frame,
               Camera* only = nullptr);
    /// The draw calls a frame would take, without building it (headless runs).
    static void Count(const RenderWorld& world, RenderStats& stats);
    /// Fills the stats of a built frame.
    static void Measure(const FrameData& frame, RenderStats& stats);

    /// Built-in materials, shared with the backend and the UI drawing.
    const std::shared_ptr<Material>& ParticleMaterial() const { return m_particleMaterial; }
    const std::shared_ptr<Material>& SpriteMaterial() const { return m_spriteMaterial; }
    const std::shared_ptr<Material>& TextMaterial() const { return m_textMaterial; }
    /// White on the left half, a soft round puff on the right: particles and blob shadows use it.
    const std::shared_ptr<Texture>& SoftTexture() const { return m_softTexture; }

    /// Appends one world-space text's glyph quads to the stream (also used by tests of layout).
    void AppendText(TextMesh& text, const Vector3& right, const Vector3& up, FrameData& frame);

private:
    void BuildPass(Camera& camera, RenderWorld& world, const RenderSettings& settings, FrameData& frame,
                   CameraPass& pass);
    void AppendBlobShadows(const RenderSettings& settings, FrameData& frame, CameraPass& pass);
    void AppendSprites(RenderWorld& world, FrameData& frame, CameraPass& pass);
    void AppendParticles(RenderWorld& world, FrameData& frame, CameraPass& pass);
    void AppendTexts(RenderWorld& world, FrameData& frame, CameraPass& pass);
    bool ParticlesVisible(const ParticleSystem& ps, const Matrix4& toWorld) const;
    /// Whether a sphere touches the view of the pass being built.
    bool SphereVisible(const Vector3& centre, float radius) const
    {
        // Any plane that leaves the sphere out gives the answer; the one that left the last sphere out is
        // asked first, as neighbours in a batch tend to leave by the same side.
        const auto out = [&](int i)
        { return glm::dot(Vector3(m_planes[i]), centre) + m_planes[i].w < -radius * m_planeLengths[i]; };
        const int first = m_lastOutPlane;
        if (out(first))
            return false;
        for (int i = 0; i < 6; ++i)
            if (i != first && out(i))
            {
                m_lastOutPlane = i;
                return false;
            }
        return true;
    }

    struct Blob
    {
        Vector3 position;
        float radius;
        float fade;
    };
    struct SortEntry
    {
        float depth;
        int index;
    };

    std::vector<Camera*> m_cameras;
    std::vector<Blob> m_blobs;
    std::vector<SortEntry> m_sort;
    std::vector<InstanceData> m_instanceScratch;
    std::vector<DrawItem> m_transparent;
    std::vector<DrawItem> m_dynamicItems;
    Vector4 m_planes[6];
    float m_planeLengths[6] = {};
    // The plane that last left a sphere out, asked first: any plane that leaves a sphere out gives the
    // answer, and neighbours in a batch (a row of trees, a trail's quads) tend to fall out by the same one.
    mutable int m_lastOutPlane = 0;
    Vector3 m_camRight{1, 0, 0};
    Vector3 m_camUp{0, 1, 0};
    Vector3 m_camForward{0, 0, 1};
    Vector3 m_camPosition{0.0f};
    Vector3 m_sunShift{0.0f};
    std::uint32_t m_cullingMask = 0xFFFFFFFFu;
    std::shared_ptr<Texture> m_softTexture;
    std::shared_ptr<Material> m_blobMaterial;
    std::shared_ptr<Material> m_particleMaterial;
    std::shared_ptr<Material> m_spriteMaterial;
    std::shared_ptr<Material> m_textMaterial;
};

}  // namespace Snow
