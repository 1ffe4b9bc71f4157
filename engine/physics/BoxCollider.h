#pragma once

#include "engine/physics/Collider.h"

namespace Snow
{

/// A box aligned with its object's axes, scaled by the object's world scale.
class BoxCollider : public Collider
{
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    /// Full edge lengths in local units. [Limits: each >= 0; default (1, 1, 1)]
    Vector3 GetSize() const { return m_size; }
    void SetSize(const Vector3& size);

private:
    Vector3 m_size{1.0f};
};

}  // namespace Snow
