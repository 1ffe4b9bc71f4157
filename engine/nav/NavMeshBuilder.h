#pragma once

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSurface.h"

class dtNavMesh;

namespace Snow
{

/// Voxelises geometry with Recast and makes a Detour navigation mesh of one tile from it.
class NavMeshBuilder
{
public:
    /// Null (with an error line) when the geometry holds nothing walkable or a build step fails. The caller
    /// owns the mesh (free with dtFreeNavMesh).
    static dtNavMesh* Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings, int& polygons);
};

}  // namespace Snow
