/*
 * Resizes the box and marks its shape changed.
 */
#include "engine/physics/BoxCollider.h"

namespace Snow
{

void BoxCollider::SetSize(const Vector3& size)
{
    // Clamps per axis: (-1, 2, 3) becomes (0, 2, 3).
    m_size = glm::max(size, Vector3(0.0f));
    MarkShapeChanged();
}

}  // namespace Snow
