#include "game/course/MainMapObj.h"

#include "engine/nav/NavMeshSurface.h"

void MainMapObj::BuildNaviMesh()
{
    if (!m_hasBuild)
    {
        m_hasBuild = true;
        for (Snow::NavMeshSurface* surface : m_meshSurfaces)
            if (surface)
                surface->BuildNavMesh();
        return;
    }
    for (Snow::NavMeshSurface* surface : m_meshSurfaces)
        if (surface)
            surface->UpdateNavMesh();
}
