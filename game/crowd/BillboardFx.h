#pragma once

#include "engine/scene/Component.h"

/// Gives its object the follow camera's rotation every frame, so a flat effect faces the orthographic
/// camera; keeps its last rotation while there is no camera.
class BillboardFx : public Snow::Component
{
protected:
    void Tick(float dt) override;
};
