#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Snow
{

class PhysicsWorld;
class Rigidbody;

/// The kinds of collision volume.
enum class ColliderShape : std::uint8_t
{
    Box,
    Sphere,
    Capsule,
};

/// A collision volume on a scene object. It follows its object's world placement before each physics step
/// and is part of the physics world exactly while it is enabled (`SetEnabled`) and its object is active in
/// the hierarchy; on leaving, its overlaps are forgotten without exit callbacks, and on rejoining an
/// overlap that still holds is a new enter.
///
/// Contacts: a pair of colliders is tracked when at least one of them is a trigger, their layers collide
/// (`Physics::IgnoreLayerCollision`) and they sit on different scene objects. Each tracked pair sends
/// `OnTriggerEnter(other)` once when it begins and `OnTriggerExit(other)` once when it ends, to the live
/// components of both colliders' own objects, inside the physics step.
class Collider : public Component
{
public:
    ~Collider() override;

    ColliderShape GetShape() const { return m_shape; }

    /// Centre of the volume in the object's local space. [Units: local units]
    Vector3 GetCenter() const { return m_center; }
    void SetCenter(const Vector3& center);

    /// A trigger reports overlaps and never pushes dynamic bodies.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);

    /// Whether the collider is part of the physics world now.
    bool IsInWorld() const { return m_world != nullptr; }

    /// The live rigid body on the same scene object, or null.
    Rigidbody* GetAttachedRigidbody() const;

    /// World-space centre of the volume (the object's placement applied to `GetCenter`).
    Vector3 GetWorldCenter() const;

protected:
    explicit Collider(ColliderShape shape) : m_shape(shape) {}

    void OnEnable() override;
    void OnDisable() override;

    /// Shape subclasses call this when a dimension changes, so the world re-reads the volume.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr;
    std::uint32_t m_proxy = 0xFFFFFFFFu;
    Vector3 m_center{0.0f};
    ColliderShape m_shape;
    bool m_isTrigger = false;
};

}  // namespace Snow
