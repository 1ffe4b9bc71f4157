/*
 * Each Tick adds dt, taken as degrees, to the world y angle.
 */
#include "game/crowd/RotateY.h"

#include "engine/scene/Transform.h"

void RotateY::Tick(float dt)
{
    Snow::Transform& t = GetTransform();
    const Snow::Vector3 e = t.EulerAngles();
    t.SetEulerAngles(Snow::Vector3(e.x, e.y + dt, e.z));
}
