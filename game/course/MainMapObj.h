#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Snow
{
class NavMeshSurface;
}

/// The course root: every built pattern hangs below it, and it owns the navigation-mesh surfaces.
class MainMapObj : public Snow::Component
{
public:
    /// First call builds every surface's navigation mesh; later calls update each from the current scene.
    void BuildNaviMesh();
    bool HasBuild() const { return m_hasBuild; }

    /// Set by the scene, in build order.
    std::vector<Snow::NavMeshSurface*> m_meshSurfaces;

private:
    bool m_hasBuild = false;
};
