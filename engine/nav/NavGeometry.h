#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ShapeTests.h"

#include <vector>

namespace Snow
{

class NavMeshSurface;

/// Triangles to voxelise for a navigation mesh: world-space vertices and index triples whose faces point
/// out of the solid they bound, so an upward face has an upward normal.
struct NavGeometry
{
    std::vector<float> vertices;
    std::vector<int> triangles;
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    bool Empty() const { return triangles.empty(); }
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

    /// Adds the closed surface of a collider volume (capsules and spheres as eight-sided prisms).
    void AddShape(const WorldShape& shape);
    /// Gathers everything `surface` collects from the scene, its walkable area included.
    void Collect(const NavMeshSurface& surface);

private:
    void AddConvex(const std::vector<Vector3>& points, const std::vector<int>& faces, const Vector3& inside);
    void Grow(const Vector3& p);
};

}  // namespace Snow
