#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Snow
{

class NavMeshWorld;

/// Which scene objects a surface collects geometry from.
enum class NavCollectObjects : std::uint8_t
{
    /// Every collider in the physics world.
    All,
    /// The colliders on the surface's object and below it.
    Children,
};

/// Settings of a navigation mesh build: the agent it is made for and the voxel resolution.
struct NavMeshBuildSettings
{
    /// Radius of the agents the mesh is eroded for. [Units: world units]
    float agentRadius = 0.5f;
    /// Clearance an agent needs above the ground. [Units: world units]
    float agentHeight = 2.0f;
    /// Highest step an agent climbs; taller colliders are obstacles. [Units: world units]
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope. [Units: degrees]
    float agentMaxSlope = 45.0f;
    /// Horizontal voxel size; smaller is finer and slower. [Units: world units]
    float cellSize = 0.25f;
    /// Vertical voxel size. [Units: world units]
    float cellHeight = 0.1f;
    /// Layers whose colliders are collected. [default every layer]
    unsigned layerMask = 0xFFFFFFFFu;
    NavCollectObjects collectObjects = NavCollectObjects::All;
};

/// Makes the walkable ground of the scene into a navigation mesh for `NavMeshAgent`s.
///
/// The geometry is every non-trigger collider the surface collects (triggers, colliders of dynamic bodies
/// and colliders on objects carrying a `NavMeshAgent`, or below one, are left out), plus the surface's own
/// walkable area when one is set. Upward faces no steeper than the slope limit are walkable; anything an
/// agent cannot step onto (a tree trunk, a wall) is carved out together with a margin of the agent radius.
/// Builds run at once, on the calling thread (a whole course takes some tens of milliseconds), and replace
/// the scene's one mesh as a whole, made from every surface built so far: agents on it are put back on the
/// new mesh at their positions with their destinations. A disabled or destroyed surface stops contributing;
/// when none is left, the mesh goes.
class NavMeshSurface : public Component
{
public:
    ~NavMeshSurface() override;

    const NavMeshBuildSettings& GetSettings() const { return m_settings; }
    void SetSettings(const NavMeshBuildSettings& settings) { m_settings = settings; }

    /// An extra walkable rectangle, in the surface object's space: centre and full size of a thin box whose
    /// top face is the walkable area. [Units: local units]
    void SetWalkableArea(const Vector3& center, const Vector3& size);
    void ClearWalkableArea() { m_hasArea = false; }

    /// Limits collection to a world-space box (centre, full size); without one the whole scene counts.
    void SetBuildVolume(const Vector3& center, const Vector3& size);
    void ClearBuildVolume() { m_hasVolume = false; }

    /// Builds the mesh from the current scene; false (with an error line) when nothing walkable was found.
    bool BuildNavMesh();
    /// Rebuilds the mesh from the current scene, as `BuildNavMesh` does.
    bool UpdateNavMesh();
    /// Whether this surface has contributed to the scene's mesh.
    bool HasNavMesh() const { return m_built; }

    /// Polygons of the scene's mesh after the last build.
    int PolygonCount() const;

protected:
    void OnDisable() override;

private:
    friend class NavMeshWorld;
    friend struct NavGeometry;

    NavMeshWorld* m_world = nullptr;
    NavMeshBuildSettings m_settings;
    Vector3 m_areaCenter{0.0f};
    Vector3 m_areaSize{0.0f};
    Vector3 m_volumeCenter{0.0f};
    Vector3 m_volumeSize{0.0f};
    bool m_hasArea = false;
    bool m_hasVolume = false;
    bool m_built = false;
};

}  // namespace Snow
