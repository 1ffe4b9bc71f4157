/*
 * Stores a sphere's radius, holding negatives and NaN at zero, and marks the shape changed.
 */
#include "engine/physics/SphereCollider.h"

namespace Snow
{

void SphereCollider::SetRadius(float radius)
{
    m_radius = radius > 0.0f ? radius : 0.0f;
    MarkShapeChanged();
}

}  // namespace Snow
