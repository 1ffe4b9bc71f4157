/*
 * Keeps the settings and motion state of a physics body and tells its world what has changed.
 * Velocity writes are pushed at once, a new mass, contact group or kinematic flag marks the body
 * changed, and drag and gravity are only stored. Forces do not touch the velocity here: they add
 * up in two pending sums. The setters also work while the body is in no world, which is why they
 * test m_world first.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace Snow
{

namespace
{
// One bad component drops the whole vector: (1, NaN, 2) becomes (0, 0, 0).
Vector3 Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3(0.0f);
}
}  // namespace

Rigidbody::~Rigidbody()
{
    if (m_world)
        m_world->RemoveBody(*this);
    // The slot outlasts OnDisable, so it is given back only here, after the body has left the
    // world.
    if (m_slotWorld)
        m_slotWorld->ReleaseBodySlot(*this);
}

void Rigidbody::OnEnable()
{
    GetSceneObject().GetScene().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (m_world)
        m_world->RemoveBody(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    // Without this return, setting the same value again would wipe the pending forces below.
    if (m_isKinematic == kinematic)
        return;
    m_isKinematic = kinematic;
    m_pendingAcceleration = Vector3(0.0f);
    m_pendingVelocityChange = Vector3(0.0f);
    if (m_world)
        m_world->MarkBodyChanged(*this);
}

Vector3 Rigidbody::GetVelocity() const
{
    return m_velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    m_velocity = Finite(velocity);
    if (m_world)
        m_world->PushBodyVelocity(*this);
}

Vector3 Rigidbody::GetAngularVelocity() const
{
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity)
{
    m_angularVelocity = Finite(angularVelocity);
    if (m_world)
        m_world->PushBodyVelocity(*this);
}

void Rigidbody::SetDrag(float drag)
{
    // The comparison is false for NaN, so NaN ends up as 0 just as negative values do.
    m_drag = drag > 0.0f ? drag : 0.0f;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_angularDrag = drag > 0.0f ? drag : 0.0f;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_useGravity = useGravity;
}

void Rigidbody::SetContactGroup(std::uint32_t group)
{
    if (group == m_contactGroup)
        return;
    m_contactGroup = group;
    if (m_world)
        m_world->MarkBodyChanged(*this);
}

void Rigidbody::SetMass(float mass)
{
    // A body needs some mass; the smallest keeps forces finite.
    const float m = std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f;
    // Compares the clamped value: going from 0 to -5 changes nothing, as both are stored as 1e-7.
    if (m == m_mass)
        return;
    m_mass = m;
    if (m_world)
        m_world->MarkBodyChanged(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (m_isKinematic)
        return;
    const Vector3 f = Finite(force);
    switch (mode)
    {
        case ForceMode::Force:
            // Uses the mass at the time of the call; a later SetMass does not rescale what is
            // already summed.
            m_pendingAcceleration += f / m_mass;
            break;
        case ForceMode::Acceleration:
            m_pendingAcceleration += f;
            break;
        case ForceMode::Impulse:
            m_pendingVelocityChange += f / m_mass;
            break;
        case ForceMode::VelocityChange:
            m_pendingVelocityChange += f;
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, ForceMode mode)
{
    if (m_isKinematic || !(explosionRadius > 0.0f))
        return;
    const Vector3 offset = GetCenterOfMass() - explosionPosition;
    const float distance = glm::length(offset);
    if (!(distance < explosionRadius) || distance < 1e-6f)
        return;
    // With force 100, radius 10 and distance 4 the push is 100 * (1 - 0.4) = 60.
    AddForce(offset / distance * (explosionForce * (1.0f - distance / explosionRadius)), mode);
}

Vector3 Rigidbody::GetCenterOfMass() const
{
    const Transform& t = GetTransform();
    if (const Collider* c = GetSceneObject().GetComponent<Collider>())
        return t.TransformPoint(c->GetCenter());
    return t.Position();
}

}  // namespace Snow
