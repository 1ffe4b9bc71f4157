#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace Snow
{

class RenderSystem;

/// Draws a mesh with a material at its object's world placement. Renderers that share both the mesh and
/// the material are drawn together in one instanced call, so a crowd costs the same number of calls as
/// one skier; a per-renderer tint keeps them apart without breaking the batch. Dynamic meshes with the
/// same material are merged into one call too (skid marks).
///
///     auto* r = body->AddComponent<MeshRenderer>();
///     r->SetMesh(skierBodyMesh);
///     r->SetMaterial(skiMaterial);
///     r->SetTint(Color::FromBytes(255, 80, 60));
///     r->SetCastBlobShadow(true, 0.35f);
class MeshRenderer : public Component
{
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    /// Switches the material; takes effect from the next drawn frame.
    void SetMaterial(std::shared_ptr<Material> material);

    /// Multiplies this renderer's colours (white: as the material says).
    const Color& Tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }

    /// A soft round shadow on the ground under the object. [Units: radius in world units]
    void SetCastBlobShadow(bool cast, float radius = 0.4f);
    bool CastsBlobShadow() const { return m_blobShadow; }
    float BlobShadowRadius() const { return m_blobRadius; }
    /// World height of the ground the blob shadow lies on. [Units: world y; default 0]
    void SetBlobShadowGround(float y) { m_blobGround = y; }
    float BlobShadowGround() const { return m_blobGround; }

    /// Kept for content that sets it; the renderer draws no received shadows.
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }
    bool ReceivesShadows() const { return m_receiveShadows; }

    /// Kept out of every camera's view by its owner's own test (a skier's dozen parts found out of sight by
    /// one test of the whole skier): not drawn and casting no shadow, its world placement not even worked
    /// out, until shown again. The owner must show it whenever it may be in view.
    void SetCulled(bool culled) { m_culled = culled; }
    bool Culled() const { return m_culled; }

    /// The object's local-to-world matrix, refreshed when its transform moved.
    const Matrix4& WorldMatrix();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    friend class RenderWorld;
    friend class FrameBuilder;
    void Rebatch();

    std::shared_ptr<Mesh> m_mesh;
    std::shared_ptr<Material> m_material;
    Color m_tint = Color::White();
    RenderSystem* m_system = nullptr;
    Matrix4 m_world{1.0f};
    std::uint32_t m_worldVersion = 0xFFFFFFFFu;
    float m_blobRadius = 0.4f;
    float m_blobGround = 0.0f;
    bool m_blobShadow = false;
    bool m_receiveShadows = true;
    bool m_culled = false;
    // Dynamic meshes often carry huge fixed bounds so they are never culled; the renderer keeps the real
    // bounds of their vertices, refreshed when the mesh changes, to cull them anyway.
    Bounds m_vertexBounds;
    // Whether the mesh keeps its loose-quad promise (Mesh::MarkLooseQuads), as of the same version, and
    // then the sphere round its quads (Mesh::LooseQuadsSphere), kept here so a trail out of view is
    // passed without a look into its mesh's arrays.
    bool m_looseQuadsHold = false;
    Vector4 m_looseQuadsSphere{0.0f, 0.0f, 0.0f, -1.0f};
    std::uint64_t m_vertexBoundsVersion = 0;
    // The world sphere round a batched mesh's bounds, as of the matrix's version and the mesh's: most of
    // what a frame draws (the course, the debris of a level) stands still.
    Vector3 m_sphereCentre{0.0f};
    float m_sphereRadius = 0.0f;
    std::uint32_t m_sphereWorldVersion = 0xFFFFFFFFu;
    const Mesh* m_sphereMesh = nullptr;
    std::uint64_t m_sphereMeshVersion = 0;
    // Where the render system keeps this renderer; -1 while not registered.
    int m_batch = -1;
    int m_slot = -1;
};

/// Holds the mesh a renderer on the same object draws; setting it hands the mesh to that renderer.
class MeshFilter : public Component
{
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

protected:
    void OnCreate() override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace Snow
