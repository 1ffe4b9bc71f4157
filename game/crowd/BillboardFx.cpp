/*
 * Copies the main camera's orientation, not the direction to it, by rebuilding a rotation from its
 * forward and up axes.
 */
#include "game/crowd/BillboardFx.h"

#include "engine/scene/Transform.h"
#include "game/crowd/MainCamera.h"

void BillboardFx::Tick(float /*dt*/)
{
    MainCamera* cam = MainCamera::Instance();
    if (!cam)
        return;
    const Snow::Quaternion r = cam->GetTransform().Rotation();
    GetTransform().SetRotation(Snow::LookRotation(r * Snow::Vector3(0, 0, 1), r * Snow::Vector3(0, 1, 0)));
}
