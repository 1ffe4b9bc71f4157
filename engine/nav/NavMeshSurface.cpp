/*
 * Stores what a surface contributes and leaves the building to the scene's NavMeshWorld, which
 * sets m_world at the first build and keeps a pointer to the surface until Forget is called.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Snow
{

NavMeshSurface::~NavMeshSurface()
{
    if (m_world)
        m_world->Forget(*this);
}

void NavMeshSurface::OnDisable()
{
    if (m_world)
        m_world->Forget(*this);
    // Without a world PolygonCount returns 0, and a later BuildNavMesh attaches the surface again.
    m_world = nullptr;
    m_built = false;
}

void NavMeshSurface::SetWalkableArea(const Vector3& center, const Vector3& size)
{
    m_areaCenter = center;
    m_areaSize = size;
    m_hasArea = true;
}

void NavMeshSurface::SetBuildVolume(const Vector3& center, const Vector3& size)
{
    m_volumeCenter = center;
    m_volumeSize = size;
    m_hasVolume = true;
}

bool NavMeshSurface::BuildNavMesh()
{
    return GetSceneObject().GetScene().GetSystem<NavMeshWorld>().Build(*this);
}

bool NavMeshSurface::UpdateNavMesh()
{
    return BuildNavMesh();
}

int NavMeshSurface::PolygonCount() const
{
    return m_world ? m_world->PolygonCount() : 0;
}

}  // namespace Snow
