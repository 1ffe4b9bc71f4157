/*
 * Keeps one agent's settings and wishes (destination, stop flag) and passes them to the scene's
 * NavMeshWorld, which does the moving. Without m_world the component is detached, and with m_agent
 * below 0 it has no place on a mesh, so calls then only store what was asked. The setters here for
 * speed, acceleration, radius and height just raise m_paramsDirty; the world hands the values to
 * the crowd later.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Snow
{

namespace
{
float NonNegative(float v)
{
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

NavMeshAgent::~NavMeshAgent()
{
    if (m_world)
        m_world->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable()
{
    // Cleared before AddAgent, which may place the agent at once and would act on an old stop flag
    // or destination.
    m_isStopped = false;
    m_hasDestination = false;
    m_arrived = false;
    m_warnedOffMesh = false;
    m_paramsDirty = true;
    GetSceneObject().GetScene().GetSystem<NavMeshWorld>().AddAgent(*this);
}

void NavMeshAgent::OnDisable()
{
    if (m_world)
        m_world->RemoveAgent(*this);
}

void NavMeshAgent::SetSpeed(float speed)
{
    m_speed = NonNegative(speed);
    m_paramsDirty = true;
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    m_acceleration = NonNegative(acceleration);
    m_paramsDirty = true;
}

void NavMeshAgent::SetRadius(float radius)
{
    m_radius = NonNegative(radius);
    m_paramsDirty = true;
}

void NavMeshAgent::SetHeight(float height)
{
    m_height = height > 0.0f && std::isfinite(height) ? height : 0.01f;
    m_paramsDirty = true;
}

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    if (!Finite(target))
        return false;
    m_destination = target;
    m_hasDestination = true;
    m_arrived = false;
    // The destination is already stored, so Place requests it once the agent gets onto a mesh.
    if (!m_world || m_agent < 0)
        return false;
    if (m_isStopped)
    {
        // Only tests whether a mesh point is near: a real request would set the stopped agent
        // moving. Resume sends it later.
        Vector3 onMesh;
        return m_world->SamplePosition(target, 3.0f, onMesh);
    }
    return m_world->RequestTarget(*this);
}

void NavMeshAgent::ResetPath()
{
    m_hasDestination = false;
    m_arrived = false;
    if (m_world && m_agent >= 0 && !m_isStopped)
        m_world->Resume(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped)
{
    if (m_isStopped == stopped)
        return;
    m_isStopped = stopped;
    if (!m_world || m_agent < 0)
        return;
    if (stopped)
        m_world->ApplyStop(*this);
    else
        m_world->Resume(*this);
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    if (!Finite(position))
        return false;
    GetTransform().SetPosition(position);
    if (!m_world || !m_world->HasMesh())
        return false;
    // Place returns at once for an agent that already has a slot, so the old slot is given up
    // first.
    m_world->Unplace(*this);
    return m_world->Place(*this, position);
}

float NavMeshAgent::GetRemainingDistance() const
{
    return m_world ? m_world->RemainingDistance(*this) : 0.0f;
}

Vector3 NavMeshAgent::GetVelocity() const
{
    return m_world ? m_world->Velocity(*this) : Vector3(0.0f);
}

}  // namespace Snow
