#pragma once

#include "engine/scene/Component.h"

/// Switches its object off once it has played for `m_duration`, so a pooled effect becomes free again
/// and its pool keeps its initial size.
class PlayOnceEffect : public Snow::Component
{
public:
    /// How long the effect shows. [Units: seconds]
    float m_duration = 1.0f;

protected:
    void OnEnable() override;
    void Tick(float dt) override;

private:
    float m_elapsed = 0.0f;
};
