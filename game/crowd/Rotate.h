#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

/// Spins its object about its own local axes by `eulerAngles` x `speed` degrees per second.
class Rotate : public Snow::Component
{
public:
    float speed = 0.0f;
    /// Rotation per second about local x, y, z before `speed`. [Units: degrees per second]
    Snow::Vector3 eulerAngles{0.0f};

protected:
    void Tick(float dt) override;
};
