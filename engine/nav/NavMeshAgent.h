#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Snow
{

class NavMeshWorld;

/// Moves its scene object along the scene's navigation mesh toward a destination, steering around the
/// mesh's obstacles and around other agents (DetourCrowd). The agent is on the mesh while it is enabled,
/// its object is active and a mesh exists; it joins at the mesh point nearest its object. Each frame, after
/// the frame ticks, agents advance and their objects take their new positions (and, with rotation updates
/// on, turn toward their velocity at the angular speed). Moving the object from outside warps the agent.
/// Re-enabling an agent clears its stop flag and its path.
class NavMeshAgent : public Component
{
public:
    ~NavMeshAgent() override;

    /// Top speed; negative values count as 0. [Units: units per second; default 3.5]
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);

    /// Largest change of velocity. [Units: units per second^2; default 8]
    float GetAcceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration);

    /// Turning rate of the object toward its velocity. [Units: degrees per second; default 120]
    float GetAngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_angularSpeed = degreesPerSecond; }

    /// The agent stops this far from its destination. [Units: world units; default 0]
    float GetStoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance < 0.0f ? 0.0f : distance; }

    /// Radius and height used to keep agents apart. [Units: world units; default 0.5 and 2]
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_height; }
    void SetHeight(float height);

    /// Whether the agent turns its object toward its velocity. [default true]
    bool GetUpdateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool update) { m_updateRotation = update; }

    /// Heads for the mesh point nearest `target`; false when no mesh point is near it (the request is kept
    /// and retried while the agent is not on a mesh yet).
    bool SetDestination(const Vector3& target);
    /// The destination on the mesh, or the requested point before one was found.
    Vector3 GetDestination() const { return m_destination; }
    bool HasPath() const { return m_hasDestination; }
    /// Forgets the destination; the agent slows to a stop.
    void ResetPath();

    /// A stopped agent keeps its destination but brakes to a standstill and stays there.
    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped);

    /// Puts the agent (and its object) at the mesh point nearest `position`; false when there is none.
    bool Warp(const Vector3& position);

    /// Path length still to go: exact over the next few turns, the rest as a straight line; 0 without a path.
    float GetRemainingDistance() const;
    /// Current velocity. [Units: units per second]
    Vector3 GetVelocity() const;
    /// Whether the agent is placed on a navigation mesh now.
    bool IsOnNavMesh() const { return m_agent >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshWorld;

    NavMeshWorld* m_world = nullptr;
    int m_agent = -1;
    Vector3 m_destination{0.0f};
    float m_speed = 3.5f;
    float m_acceleration = 8.0f;
    float m_angularSpeed = 120.0f;
    float m_stoppingDistance = 0.0f;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    std::uint32_t m_writtenVersion = 0;
    bool m_hasDestination = false;
    bool m_arrived = false;
    bool m_isStopped = false;
    bool m_updateRotation = true;
    bool m_paramsDirty = true;
    bool m_warnedOffMesh = false;
};

}  // namespace Snow
