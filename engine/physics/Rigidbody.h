#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Snow
{

class PhysicsWorld;

/// How `Rigidbody::AddForce` applies its vector.
enum class ForceMode : std::uint8_t
{
    /// Newtons over the next step: velocity grows by force / mass * dt.
    Force,
    /// Mass-independent acceleration over the next step.
    Acceleration,
    /// An instant change of momentum: velocity grows by force / mass.
    Impulse,
    /// An instant change of velocity, whatever the mass.
    VelocityChange,
};

/// Makes its scene object a physics body. A dynamic body (not kinematic) is moved by the physics step,
/// under gravity, forces and contacts with non-trigger colliders, and the step writes its world placement
/// back to the object. A kinematic body is moved only by whoever moves its object; forces and velocity
/// changes leave it alone. The body's shape is made of the non-trigger colliders on the same scene object;
/// a body without one is a small point mass that touches nothing.
class Rigidbody : public Component
{
public:
    ~Rigidbody() override;

    bool IsKinematic() const { return m_isKinematic; }
    /// Switching to dynamic starts the body from its object's placement with the stored velocities.
    void SetIsKinematic(bool kinematic);

    /// World linear velocity. [Units: units per second]
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);

    /// World angular velocity. [Units: radians per second]
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    /// Linear damping: each step the velocity is divided by (1 + drag * dt). [Limits: value >= 0; default 0]
    float GetDrag() const { return m_drag; }
    void SetDrag(float drag);

    /// Angular damping, the same rule as `SetDrag`. [Limits: value >= 0; default 0.05]
    float GetAngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);

    /// Whether the world's gravity accelerates the body. [default true]
    bool GetUseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);

    /// [Units: kilograms; Limits: value > 0; default 1]
    float GetMass() const { return m_mass; }
    void SetMass(float mass);

    /// Bodies of two different non-zero groups never touch each other (the parts of one knocked-out skier
    /// may, two skiers' parts do not); 0, the default, touches every body its layer lets it. Layers
    /// still decide first.
    std::uint32_t GetContactGroup() const { return m_contactGroup; }
    void SetContactGroup(std::uint32_t group);

    /// Adds a force at the centre of mass; ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    /// Pushes the body straight away from `explosionPosition`, with no upward lift: the vector is
    /// explosionForce * (1 - d / explosionRadius) along the direction from the centre to the body's centre,
    /// where d is that distance (a linear falloff to nothing at the radius). A body at or beyond the radius,
    /// or exactly at the centre (no direction), gets nothing. Applied as `AddForce` with `mode`.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           ForceMode mode = ForceMode::Force);

    /// World position of the body's centre: the object's position plus its first collider's centre.
    Vector3 GetCenterOfMass() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The world the body is in now, and its slot there.
    PhysicsWorld* m_world = nullptr;
    std::uint32_t m_body = 0xFFFFFFFFu;
    // The world that keeps a slot for the body while it exists, in the world or not, and that slot.
    PhysicsWorld* m_slotWorld = nullptr;
    std::uint32_t m_slot = 0xFFFFFFFFu;
    Vector3 m_velocity{0.0f};
    Vector3 m_angularVelocity{0.0f};
    // Force and impulse summed since the last step, as velocity changes per second and instant ones.
    Vector3 m_pendingAcceleration{0.0f};
    Vector3 m_pendingVelocityChange{0.0f};
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_mass = 1.0f;
    std::uint32_t m_contactGroup = 0;
    bool m_isKinematic = false;
    bool m_useGravity = true;
};

}  // namespace Snow
