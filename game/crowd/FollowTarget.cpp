/*
 * Tick sets the position from the target's plus the gap OnStart measured, so no error builds up
 * over frames.
 */
#include "game/crowd/FollowTarget.h"

#include "engine/scene/Transform.h"

void FollowTarget::OnStart()
{
    if (target)
        offset = GetTransform().Position() - target->Position();
}

void FollowTarget::Tick(float /*dt*/)
{
    if (!target)
        return;
    GetTransform().SetPosition(target->Position() + offset);
}
