#include "engine/nav/NavMeshWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Trig.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneObject.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
constexpr int kMaxAgents = 256;
constexpr float kMaxAgentRadius = 2.0f;
// How far from a requested point the nearest mesh point may lie: horizontally, vertically.
constexpr float kSnapReach = 3.0f;
constexpr float kSnapHeight = 4.0f;
}  // namespace

struct NavMeshWorld::Detour
{
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    ~Detour() { Free(); }
    void Free()
    {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
        crowd = nullptr;
        query = nullptr;
        nav = nullptr;
    }
    bool Nearest(const Vector3& p, const Vector3& reach, dtPolyRef& ref, Vector3& onMesh) const
    {
        ref = 0;
        if (!query)
            return false;
        const float extents[3] = {reach.x, reach.y, reach.z};
        float nearest[3] = {0, 0, 0};
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, nearest)) || ref == 0)
            return false;
        onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
        return true;
    }
};

NavMeshWorld::NavMeshWorld(Scene& scene) : System(scene), m_detour(std::make_unique<Detour>()) {}

NavMeshWorld::~NavMeshWorld()
{
    for (NavMeshAgent* a : m_agents)
    {
        a->m_world = nullptr;
        a->m_agent = -1;
    }
    for (NavMeshSurface* s : m_surfaces) s->m_world = nullptr;
}

bool NavMeshWorld::HasMesh() const
{
    return m_detour->crowd != nullptr;
}

int NavMeshWorld::ActiveAgentCount() const
{
    return static_cast<int>(std::count_if(m_agents.begin(), m_agents.end(),
                                          [](const NavMeshAgent* a) { return a->m_agent >= 0; }));
}

bool NavMeshWorld::SamplePosition(const Vector3& point, float range, Vector3& onMesh) const
{
    dtPolyRef ref = 0;
    return std::isfinite(range) && range > 0.0f &&
           m_detour->Nearest(point, {range, range * 2.0f, range}, ref, onMesh);
}

bool NavMeshWorld::Build(NavMeshSurface& surface)
{
    if (std::find(m_surfaces.begin(), m_surfaces.end(), &surface) == m_surfaces.end())
        m_surfaces.push_back(&surface);
    surface.m_world = this;
    NavGeometry geometry;
    for (const NavMeshSurface* s : m_surfaces) geometry.Collect(*s);
    int polygons = 0;
    dtNavMesh* nav = NavMeshBuilder::Build(geometry, surface.GetSettings(), polygons);
    if (!nav)
        return false;
    // Agents leave the old mesh where they stand and are put on the new one at the same places.
    for (NavMeshAgent* a : m_agents) Unplace(*a);
    m_detour->Free();
    m_detour->nav = nav;
    m_detour->query = dtAllocNavMeshQuery();
    m_detour->crowd = dtAllocCrowd();
    if (!m_detour->query || dtStatusFailed(m_detour->query->init(nav, 4096)) || !m_detour->crowd ||
        !m_detour->crowd->init(kMaxAgents, kMaxAgentRadius, nav))
    {
        m_detour->Free();
        Log::Error("[NavMeshSurface] - The navigation mesh could not be built.");
        return false;
    }
    m_polygons = polygons;
    for (NavMeshSurface* s : m_surfaces) s->m_built = true;
    for (NavMeshAgent* a : m_agents) Place(*a, a->GetTransform().Position());
    return true;
}

void NavMeshWorld::Forget(const NavMeshSurface& surface)
{
    std::erase(m_surfaces, &surface);
}

void NavMeshWorld::AddAgent(NavMeshAgent& agent)
{
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end())
        m_agents.push_back(&agent);
    agent.m_world = this;
    Place(agent, agent.GetTransform().Position());
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& agent)
{
    Unplace(agent);
    std::erase(m_agents, &agent);
    agent.m_world = nullptr;
}

bool NavMeshWorld::Place(NavMeshAgent& agent, const Vector3& position)
{
    dtCrowd* crowd = m_detour->crowd;
    if (!crowd || agent.m_agent >= 0)
        return agent.m_agent >= 0;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!m_detour->Nearest(position, {kSnapReach, kSnapHeight, kSnapReach}, ref, onMesh))
    {
        if (!agent.m_warnedOffMesh)
            Log::Warning("[NavMeshAgent] - \"{0}\" is not close enough to the navigation mesh.",
                         agent.GetSceneObject().GetName());
        agent.m_warnedOffMesh = true;
        return false;
    }
    dtCrowdAgentParams params{};
    agent.m_agent = crowd->addAgent(&onMesh.x, &params);
    if (agent.m_agent < 0)
    {
        Log::Warning("[NavMeshAgent] - No room for \"{0}\" on the navigation mesh.",
                     agent.GetSceneObject().GetName());
        return false;
    }
    ApplyParams(agent);
    agent.GetTransform().SetPosition(onMesh);
    // Read back, so that the version kept sees any later move from above (see WorldVersion).
    (void)agent.GetTransform().Position();
    agent.m_writtenVersion = agent.GetTransform().WorldVersion();
    if (agent.m_isStopped)
        ApplyStop(agent);
    else if (agent.m_hasDestination && !agent.m_arrived)
        RequestTarget(agent);
    return true;
}

void NavMeshWorld::Unplace(NavMeshAgent& agent)
{
    if (agent.m_agent >= 0 && m_detour->crowd)
        m_detour->crowd->removeAgent(agent.m_agent);
    agent.m_agent = -1;
}

void NavMeshWorld::ApplyParams(NavMeshAgent& agent)
{
    agent.m_paramsDirty = false;
    if (agent.m_agent < 0)
        return;
    dtCrowdAgentParams p{};
    p.radius = std::min(agent.m_radius, kMaxAgentRadius);
    p.height = agent.m_height;
    p.maxAcceleration = agent.m_acceleration;
    p.maxSpeed = agent.m_speed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    m_detour->crowd->updateAgentParameters(agent.m_agent, &p);
}

bool NavMeshWorld::RequestTarget(NavMeshAgent& agent)
{
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (agent.m_agent < 0 ||
        !m_detour->Nearest(agent.m_destination, {kSnapReach, kSnapHeight, kSnapReach}, ref, onMesh))
        return false;
    agent.m_destination = onMesh;
    return m_detour->crowd->requestMoveTarget(agent.m_agent, ref, &onMesh.x);
}

void NavMeshWorld::ApplyStop(NavMeshAgent& agent)
{
    const float zero[3] = {0, 0, 0};
    if (agent.m_agent >= 0)
        m_detour->crowd->requestMoveVelocity(agent.m_agent, zero);
}

void NavMeshWorld::Resume(NavMeshAgent& agent)
{
    if (agent.m_agent < 0)
        return;
    if (agent.m_hasDestination && !agent.m_arrived)
        RequestTarget(agent);
    else
        m_detour->crowd->resetMoveTarget(agent.m_agent);
}

float NavMeshWorld::RemainingDistance(const NavMeshAgent& agent) const
{
    if (agent.m_agent < 0 || !agent.m_hasDestination)
        return 0.0f;
    const dtCrowdAgent* ag = m_detour->crowd->getAgent(agent.m_agent);
    Vector3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::length(agent.m_destination - at);
    float length = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i)
    {
        const Vector3 corner(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        length += glm::length(corner - at);
        at = corner;
    }
    if ((ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
        length += glm::length(agent.m_destination - at);
    return length;
}

Vector3 NavMeshWorld::Velocity(const NavMeshAgent& agent) const
{
    if (agent.m_agent < 0)
        return Vector3(0.0f);
    const dtCrowdAgent* ag = m_detour->crowd->getAgent(agent.m_agent);
    return Vector3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

void NavMeshWorld::Update(float dt)
{
    dtCrowd* crowd = m_detour->crowd;
    if (!crowd || !(dt > 0.0f))
        return;
    for (NavMeshAgent* a : m_agents)
    {
        if (a->m_agent < 0)
        {
            Place(*a, a->GetTransform().Position());
            continue;
        }
        // Someone else moved the object: the agent follows it there. A turn alone changes nothing.
        const Transform& t = a->GetTransform();
        if (t.WorldVersion() != a->m_writtenVersion)
        {
            const float* at = crowd->getAgent(a->m_agent)->npos;
            const Vector3 p = t.Position();
            a->m_writtenVersion = t.WorldVersion();
            if (std::fabs(p.x - at[0]) > 1e-4f || std::fabs(p.y - at[1]) > 1e-4f ||
                std::fabs(p.z - at[2]) > 1e-4f)
            {
                Unplace(*a);
                Place(*a, p);
            }
        }
        if (a->m_paramsDirty)
            ApplyParams(*a);
        if (a->m_hasDestination && !a->m_isStopped && !a->m_arrived && a->m_stoppingDistance > 0.0f &&
            RemainingDistance(*a) <= a->m_stoppingDistance)
        {
            a->m_arrived = true;
            ApplyStop(*a);
        }
    }
    crowd->update(dt, nullptr);
    for (NavMeshAgent* a : m_agents)
        if (a->m_agent >= 0)
            WriteBack(*a, dt);
}

void NavMeshWorld::WriteBack(NavMeshAgent& agent, float dt)
{
    const dtCrowdAgent* ag = m_detour->crowd->getAgent(agent.m_agent);
    Transform& t = agent.GetTransform();
    const Vector3 position(ag->npos[0], ag->npos[1], ag->npos[2]);
    // A standing agent leaves its object alone, so nothing downstream sees a move.
    if (t.Position() != position)
        t.SetPosition(position);
    const float speed = std::sqrt(ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2]);
    if (agent.m_updateRotation && speed > 0.05f)
    {
        const float target = Mathf::Atan2(ag->vel[0], ag->vel[2]) * Mathf::Rad2Deg;
        const float current = t.EulerAngles().y;
        float delta = Mathf::WrapDegrees(target - current);
        if (delta > 180.0f)
            delta -= 360.0f;
        const float turn = std::max(agent.m_angularSpeed, 0.0f) * dt;
        t.SetRotation(EulerToQuaternion({0.0f, current + Mathf::Clamp(delta, -turn, turn), 0.0f}));
    }
    // Read back, as where the agent is placed (see WorldVersion).
    (void)t.Position();
    agent.m_writtenVersion = t.WorldVersion();
}

}  // namespace Snow
