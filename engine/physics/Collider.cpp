/*
 * Ties a collider's time in the physics world to its component life: enabling adds it, disabling
 * or destruction removes it, and edits in between are reported to the world.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Snow
{

Collider::~Collider()
{
    if (m_world)
        m_world->RemoveCollider(*this);
}

void Collider::SetCenter(const Vector3& center)
{
    m_center = center;
    MarkShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger)
{
    if (m_isTrigger == isTrigger)
        return;
    m_isTrigger = isTrigger;
    MarkShapeChanged();
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    // A rigid body that is present but disabled or inactive is reported as null.
    Rigidbody* rb = GetSceneObject().GetComponent<Rigidbody>();
    return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

Vector3 Collider::GetWorldCenter() const
{
    return GetTransform().TransformPoint(m_center);
}

void Collider::OnEnable()
{
    GetSceneObject().GetScene().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable()
{
    if (m_world)
        m_world->RemoveCollider(*this);
}

void Collider::MarkShapeChanged()
{
    // Outside the world, an edit only updates the field.
    if (m_world)
        m_world->MarkColliderChanged(*this);
}

}  // namespace Snow
