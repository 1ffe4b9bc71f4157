/*
 * Turns a triangle soup into a Detour navigation mesh in one pass. The settings are first
 * converted from world units to voxel counts, then the triangles are rasterised into a
 * heightfield, filtered, eroded, split into regions and traced into polygons, which Detour packs
 * into one block of data. Each stage reads the result of the one before, so the order is fixed.
 * The Recast results live in owning pointers and go when the function returns; only the Detour
 * mesh is handed out.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Snow
{

namespace
{

// Owners of Recast's intermediate results, freed however a build ends.
struct HeightfieldDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter
{
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter
{
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter
{
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter
{
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Cells of one build at most; a larger area is built with coarser cells.
constexpr double kMaxCells = 8.0e6;

}  // namespace

dtNavMesh* NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                 int& polygons)
{
    polygons = 0;
    if (geometry.Empty())
    {
        Log::Error("[NavMeshSurface] - No walkable geometry was found; the navigation mesh was not built.");
        return nullptr;
    }
    // False turns off Recast's own logging and timers; failures are reported through Log below.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(settings.cellSize, 0.01f);
    cfg.ch = std::max(settings.cellHeight, 0.01f);
    // Leaves a border around the geometry of the agent radius plus one cell, and headroom of one
    // agent height on top. Radius 0.5 with cells of 0.25 gives 0.75 on each side.
    const Vector3 pad(settings.agentRadius + cfg.cs, 0.0f, settings.agentRadius + cfg.cs);
    const Vector3 bmin = geometry.min - pad;
    const Vector3 bmax = geometry.max + pad + Vector3(0.0f, settings.agentHeight, 0.0f);
    const double area = static_cast<double>(bmax.x - bmin.x) * static_cast<double>(bmax.z - bmin.z);
    // Must come before the conversions below, which divide by the final cell size. An area of 1000
    // by 1000 at 0.25 would need 16 million cells, so the size grows to sqrt(1000000 / 8000000),
    // about 0.354.
    if (area / (static_cast<double>(cfg.cs) * cfg.cs) > kMaxCells)
    {
        cfg.cs = static_cast<float>(std::sqrt(area / kMaxCells));
        Log::Warning("[NavMeshSurface] - The navigation area is large; cells grow to {0} units.", cfg.cs);
    }
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Clearance and radius round up and the climb rounds down, so voxel rounding never lets an
    // agent through where the settings would not. The defaults give 20 cells of height, 4 of climb
    // and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Edge length is counted in cells: 12 units are 48 cells of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are cell counts, so they cover more ground as cells grow. With cells of 0.25,
    // isolated regions under 64 cells (4 square units) are dropped, and those under 400 (25 square
    // units) are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = bmin.x;
    cfg.bmin[1] = bmin.y;
    cfg.bmin[2] = bmin.z;
    cfg.bmax[0] = bmax.x;
    cfg.bmax[1] = bmax.y;
    cfg.bmax[2] = bmax.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    {
        Log::Error("[NavMeshSurface] - The navigation mesh could not be built.");
        return nullptr;
    }
    // Zero means not walkable, and marking only changes triangles within the slope limit. The
    // steep ones are still rasterised, which is how walls become obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(geometry.TriangleCount()), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), geometry.VertexCount(),
                            geometry.triangles.data(), geometry.TriangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.VertexCount(),
                              geometry.triangles.data(), areas.data(), geometry.TriangleCount(), *solid,
                              cfg.walkableClimb))
    {
        Log::Error("[NavMeshSurface] - The navigation mesh could not be built.");
        return nullptr;
    }
    // Kerbs within climbing reach are made walkable first, then spans beside too deep a drop are
    // removed, and last those without enough clearance above.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    // The chain stops at the first failure, so no step reads a result that was not made. Erosion
    // runs before the distance field so that regions form only where the agent's centre can be.
    const bool built =
        chf && contours && mesh && detail &&
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
        rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh) &&
        rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail);
    if (!built || mesh->npolys == 0)
    {
        Log::Error("[NavMeshSurface] - No walkable geometry was found; the navigation mesh was not built.");
        return nullptr;
    }
    // Detour's query filter skips polygons without any flag set, so walkable ones need a nonzero
    // value.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // The arrays are only borrowed here; dtCreateNavMeshData copies them into its own block.
    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    std::copy(mesh->bmin, mesh->bmin + 3, params.bmin);
    std::copy(mesh->bmax, mesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
    {
        Log::Error("[NavMeshSurface] - The navigation mesh could not be built.");
        return nullptr;
    }
    dtNavMesh* nav = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successfully made mesh owns the data and frees it with itself. On
    // failure the block is still this function's to free.
    if (!nav || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA)))
    {
        dtFree(data);
        dtFreeNavMesh(nav);
        Log::Error("[NavMeshSurface] - The navigation mesh could not be built.");
        return nullptr;
    }
    polygons = mesh->npolys;
    return nav;
}

}  // namespace Snow
