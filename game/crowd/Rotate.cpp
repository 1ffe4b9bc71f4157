/*
 * Each Tick multiplies a small turn onto the right of the local rotation.
 */
#include "game/crowd/Rotate.h"

#include "engine/scene/Transform.h"

void Rotate::Tick(float dt)
{
    const Snow::Vector3 step = eulerAngles * speed * dt;
    Snow::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Snow::EulerToQuaternion(step));
}
