/*
 * Each setter forces its value into range before flagging the shape as changed.
 */
#include "engine/physics/CapsuleCollider.h"

namespace Snow
{

void CapsuleCollider::SetRadius(float radius)
{
    // NaN fails the comparison, so it becomes 0 like negatives.
    m_radius = radius > 0.0f ? radius : 0.0f;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_height = height > 0.0f ? height : 0.0f;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis axis)
{
    m_direction = static_cast<unsigned>(axis) <= 2u ? axis : CapsuleAxis::Y;
    MarkShapeChanged();
}

}  // namespace Snow
