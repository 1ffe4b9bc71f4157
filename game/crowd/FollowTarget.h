#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Snow
{
class Transform;
}

/// Copies every movement of its target at once, keeping the offset it had on first activation; never
/// follows rotation. Without a target it stays where it is.
class FollowTarget : public Snow::Component
{
public:
    /// The followed transform; set by the scene or template.
    Snow::Transform* target = nullptr;
    /// Own position minus the target's, taken on first activation.
    Snow::Vector3 offset{0.0f};

protected:
    void OnStart() override;
    void Tick(float dt) override;
};
