#pragma once

#include "engine/core/Math.h"
#include "engine/scene/System.h"

#include <memory>
#include <vector>

namespace Snow
{

class NavMeshAgent;
class NavMeshSurface;

/// The scene's navigation mesh and its crowd of agents. Reached with
/// `Scene::Current().GetSystem<NavMeshWorld>()`; surfaces and agents talk to it themselves.
///
/// There is one mesh per scene, made from every surface that has been built (the last one built gives the
/// agent settings). Each frame update, after the frame ticks, the crowd advances by the scaled frame time
/// (nothing moves while the game is paused) and the agents' objects take their new placement.
class NavMeshWorld : public System
{
public:
    explicit NavMeshWorld(Scene& scene);
    ~NavMeshWorld() override;

    void Update(float dt) override;

    /// Rebuilds the mesh from the current scene with `surface` among the contributors.
    bool Build(NavMeshSurface& surface);
    /// `surface` no longer contributes to later builds; the current mesh stays while any surface is left.
    void Forget(const NavMeshSurface& surface);

    bool HasMesh() const;
    int PolygonCount() const { return m_polygons; }
    /// The mesh point nearest `point` within `range` horizontally (and twice that vertically).
    bool SamplePosition(const Vector3& point, float range, Vector3& onMesh) const;
    /// Agents placed on the mesh now.
    int ActiveAgentCount() const;

private:
    friend class NavMeshAgent;
    struct Detour;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void Unplace(NavMeshAgent& agent);
    bool RequestTarget(NavMeshAgent& agent);
    void ApplyParams(NavMeshAgent& agent);
    void ApplyStop(NavMeshAgent& agent);
    void Resume(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;
    void WriteBack(NavMeshAgent& agent, float dt);

    std::unique_ptr<Detour> m_detour;
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshSurface*> m_surfaces;
    int m_polygons = 0;
};

}  // namespace Snow
