#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace Snow
{

/// The local axis a capsule stands along.
enum class CapsuleAxis : std::uint8_t
{
    X = 0,
    Y = 1,
    Z = 2,
};

/// A capsule: a segment along one local axis swept by a sphere. Its total height includes both caps; a
/// height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider
{
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    /// Cap radius in local units, scaled by the larger of the two world scales across the axis. [default 0.5]
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);

    /// End-to-end height in local units, caps included, scaled along the axis. [default 2]
    float GetHeight() const { return m_height; }
    void SetHeight(float height);

    /// The local axis of the capsule. [default Y]
    CapsuleAxis GetDirection() const { return m_direction; }
    void SetDirection(CapsuleAxis axis);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    CapsuleAxis m_direction = CapsuleAxis::Y;
};

}  // namespace Snow
