/*
 * Captures the camera's view volume and its target's z for later point tests.
 */
#include "game/crowd/CameraReach.h"

#include "engine/scene/Transform.h"
#include "game/crowd/MainCamera.h"

#include <limits>

std::optional<CameraReach> CameraReach::Of(const MainCamera* camera)
{
    if (!camera || !camera->Camera())
        return std::nullopt;
    const Snow::Transform* target = camera->GetTarget();
    // With minus infinity no point's z is smaller, so LeftBehind() stays false without a target.
    return CameraReach(ViewVolume(*camera->Camera()),
                       target ? target->Position().z : -std::numeric_limits<float>::infinity());
}
