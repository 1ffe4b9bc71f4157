#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Snow
{

/// A vertex colour with byte channels, as meshes store them.
struct Color32
{
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    /// Each channel clamped to [0, 1] and rounded to the nearest byte (inline: every particle and tint of a
    /// frame goes through it).
    static Color32 From(const Color& c)
    {
        const auto byte = [](float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

/// An axis-aligned box by centre and size.
struct Bounds
{
    Vector3 center{0.0f};
    Vector3 size{0.0f};
    Vector3 Min() const { return center - size * 0.5f; }
    Vector3 Max() const { return center + size * 0.5f; }
    bool operator==(const Bounds&) const = default;
};

/// Owned by a backend for a mesh or texture uploaded to the GPU; freed with its owner.
class GpuResource
{
public:
    virtual ~GpuResource() = default;
};

/// Triangle geometry: positions, normals, vertex colours with alpha, texture coordinates and indices.
/// Shared by renderers through `std::shared_ptr<Mesh>`. A dynamic mesh is meant to be rewritten every
/// frame: setting arrays of the size it already has reuses their storage, so steady-state updates do
/// not allocate. Missing normals, colours or uvs default to up, white and zero when drawn.
class Mesh
{
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// A mesh rewritten often; its upload goes through a streaming buffer.
    void MarkDynamic() { m_dynamic = true; }
    bool IsDynamic() const { return m_dynamic; }
    /// Every four vertices make one quad of their own, drawn by its own six indices into them, or unused,
    /// its six indices all one (a trail of skid marks, which reaches far out of the view). A dynamic mesh
    /// so marked is streamed quad by quad, leaving out the quads out of view and the unused ones.
    void MarkLooseQuads()
    {
        m_looseQuads = true;
        DirtyAllQuads();
    }
    bool HasLooseQuads() const { return m_looseQuads; }
    /// Quads a group's sphere holds, see `QuadGroupSpheres`.
    static constexpr std::size_t kQuadGroup = 8;
    /// Whether a mesh marked for loose quads keeps the promise: four vertices and six indices a quad, each
    /// used quad's indices into its own four vertices.
    bool KeepsLooseQuads() const;
    /// Of a mesh that keeps its loose quads: each quad's bounding sphere (centre, radius), the radius -1 for
    /// an unused quad. Worked out again only for the quads written since the last call (a trail rewrites
    /// one mark of its 32 at a time). Empty for a mesh that does not keep them.
    std::span<const Vector4> QuadSpheres() const;
    /// A sphere round each run of `kQuadGroup` quads' spheres (radius -1 when all are unused), a little
    /// larger than they need, so a group out of view has every one of its quads out of view.
    std::span<const Vector4> QuadGroupSpheres() const;
    /// A sphere round all the groups' spheres (radius -1 when every quad is unused): a trail far out of
    /// view is passed by one test. Undefined for a mesh that does not keep its loose quads.
    Vector4 LooseQuadsSphere() const;

    void SetVertices(std::span<const Vector3> positions);
    void SetNormals(std::span<const Vector3> normals);
    /// Tangents are kept for content that sets them; the built-in shaders do not read them.
    void SetTangents(std::span<const Vector4> tangents);
    void SetColors(std::span<const Color32> colors);
    void SetColors(std::span<const Color> colors);
    void SetUVs(std::span<const Vector2> uvs);
    /// Triangle list, three indices per triangle. [Limits: every index < vertex count when drawn]
    void SetIndices(std::span<const std::uint32_t> indices);
    void SetTriangles(std::span<const int> indices);
    /// Empties every array (keeps their storage).
    void Clear();
    /// Overwrites the vertices from `first` on in place, in each array given (an empty span leaves that
    /// array alone), for a dynamic mesh of fixed size fed a little at a time: only the run is copied.
    /// Writes past the end of an array are dropped. [Limits: first >= 0]
    void WriteVertices(std::size_t first, std::span<const Vector3> positions, std::span<const Vector3> normals,
                       std::span<const Vector4> tangents, std::span<const Color32> colors,
                       std::span<const Vector2> uvs);
    /// Overwrites the indices from `first` on in place, as `WriteVertices`.
    void WriteIndices(std::size_t first, std::span<const std::uint32_t> indices);

    const std::vector<Vector3>& Vertices() const { return m_positions; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<Vector4>& Tangents() const { return m_tangents; }
    const std::vector<Color32>& Colors() const { return m_colors; }
    const std::vector<Vector2>& UVs() const { return m_uvs; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    int VertexCount() const { return static_cast<int>(m_positions.size()); }
    int TriangleCount() const { return static_cast<int>(m_indices.size() / 3); }

    /// Bounds in the mesh's own space; recomputed from the vertices unless set by hand.
    const Bounds& GetBounds() const;
    /// Fixes the bounds; later vertex changes do not recompute them.
    void SetBounds(const Bounds& b);
    void RecalculateBounds();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();

    /// Grows with every change; backends compare it to know when to upload again.
    std::uint64_t Version() const { return m_version; }

    /// Backend only: the GPU copy of this mesh.
    GpuResource* GetGpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { m_gpu = std::move(gpu); }

private:
    void Touch();
    // The quads from `first` to before `end` changed; their spheres are worked out at the next look.
    void DirtyQuads(std::size_t first, std::size_t end);
    void DirtyAllQuads() { DirtyQuads(0, SIZE_MAX); }
    void RefreshQuads() const;

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector4> m_tangents;
    std::vector<Color32> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
    mutable Bounds m_bounds;
    mutable bool m_boundsDirty = true;
    bool m_boundsFixed = false;
    bool m_dynamic = false;
    bool m_looseQuads = false;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<GpuResource> m_gpu;
    // The loose quads' spheres (radius -2 for a quad that breaks the promise), their groups', then the
    // whole mesh's, kept up
    // to date lazily: the quads from m_quadsFirst to before m_quadsEnd are stale. One array, so a trail
    // made in play allocates once more, not once per kind.
    mutable std::vector<Vector4> m_quadSpheres;
    mutable std::size_t m_quads = 0;
    mutable std::size_t m_brokenQuads = 0;
    mutable bool m_quadsKept = false;
    mutable std::size_t m_quadsFirst = 0;
    mutable std::size_t m_quadsEnd = SIZE_MAX;
};

}  // namespace Snow
