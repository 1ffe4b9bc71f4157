#pragma once

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Snow
{

/// Builds low-poly meshes from primitives, each placed by a matrix and painted with one vertex colour.
/// Faces are flat shaded (every face has its own vertices and normal) unless a primitive says otherwise,
/// which gives the faceted look of the game's art. Box, sphere and capsule are centred on their origin;
/// cylinder, cone, frustum and plane stand on y = 0 and grow along +y.
///
///     MeshBuilder b;
///     b.AddCylinder(0.12f, 0.5f, 6, trunkBrown);
///     b.AddCone(0.7f, 1.4f, 7, leafGreen, MeshBuilder::Place({0, 0.4f, 0}));
///     std::shared_ptr<Mesh> tree = b.Build();
class MeshBuilder
{
public:
    /// Translation, then rotation by Euler angles in degrees (z, x, y as transforms compose them), then
    /// scale.
    static Matrix4 Place(const Vector3& position, const Vector3& eulerDegrees = Vector3(0.0f),
                         const Vector3& scale = Vector3(1.0f));

    /// A box of `size`, centred.
    void AddBox(const Vector3& size, const Color& color, const Matrix4& placement = Matrix4(1.0f));
    /// A box whose top face has another colour (snow caps, panels with a rim).
    void AddBox(const Vector3& size, const Color& sides, const Color& top, const Matrix4& placement);
    /// A closed cylinder from y = 0 to y = height. [Limits: segments 3..64]
    void AddCylinder(float radius, float height, int segments, const Color& color,
                     const Matrix4& placement = Matrix4(1.0f));
    /// A cone with its base on y = 0 and its tip at y = height. [Limits: segments 3..64]
    void AddCone(float radius, float height, int segments, const Color& color,
                 const Matrix4& placement = Matrix4(1.0f));
    /// A cut cone: radius `bottom` at y = 0, `top` at y = height; either may be 0. [Limits: segments 3..64]
    void AddFrustum(float bottom, float top, float height, int segments, const Color& color,
                    const Matrix4& placement = Matrix4(1.0f));
    /// A sphere of `segments` around and segments / 2 rings, centred; smooth normals when `smooth`.
    void AddSphere(float radius, int segments, const Color& color, const Matrix4& placement = Matrix4(1.0f),
                   bool smooth = false);
    /// A capsule along y of total `height` (at least 2 x radius), centred. [Limits: segments 4..64]
    void AddCapsule(float radius, float height, int segments, const Color& color,
                    const Matrix4& placement = Matrix4(1.0f));
    /// A flat rectangle on y = 0 facing +y, centred, split into cells (for fog and vertex colour detail).
    void AddPlane(float width, float depth, const Color& color, const Matrix4& placement = Matrix4(1.0f),
                  int cellsX = 1, int cellsZ = 1);
    /// One flat quad with corners in order around its edge; it faces the side the corners turn
    /// counter-clockwise for.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);
    /// One flat triangle.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
    /// A copy of a mesh's triangles, placed, with its vertex colours multiplied by `tint`.
    void AddMesh(const Mesh& mesh, const Matrix4& placement = Matrix4(1.0f),
                 const Color& tint = Color::White());
    /// Everything another builder holds, placed and tinted.
    void Append(const MeshBuilder& other, const Matrix4& placement = Matrix4(1.0f),
                const Color& tint = Color::White());

    int VertexCount() const { return static_cast<int>(m_positions.size()); }
    int TriangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    void Clear();

    /// A new static mesh of what was added.
    std::shared_ptr<Mesh> Build() const;
    /// Writes what was added into an existing mesh (replacing its arrays).
    void WriteTo(Mesh& mesh) const;

private:
    std::uint32_t AddVertex(const Vector3& p, const Vector3& n, const Color32& c,
                            const Vector2& uv = Vector2(0.0f));
    void AddFace(const Vector3 (&corners)[4], const Matrix4& m, const Color& color);
    void AddRing(float radiusBottom, float radiusTop, float y0, float y1, int segments, const Color32& c,
                 const Matrix4& m, const Matrix4& nm);

    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Color32> m_colors;
    std::vector<Vector2> m_uvs;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace Snow
