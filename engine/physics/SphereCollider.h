#pragma once

#include "engine/physics/Collider.h"

namespace Snow
{

/// A sphere; its world radius is the radius times the largest world scale component.
class SphereCollider : public Collider
{
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    /// Radius in local units. [Limits: value >= 0; default 0.5]
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);

private:
    float m_radius = 0.5f;
};

}  // namespace Snow
