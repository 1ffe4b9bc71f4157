#pragma once

#include "engine/scene/Component.h"

/// Turns its object about the world vertical axis by one degree per second of frame time.
class RotateY : public Snow::Component
{
protected:
    void Tick(float dt) override;
};
