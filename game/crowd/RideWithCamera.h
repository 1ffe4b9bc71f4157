#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

/// Keeps a short-lived sign (a score popup, a banner) where it appeared on the screen: from each activation
/// it moves down the slope with the follow camera, so the slope scrolls on beneath it and it never drifts
/// up into the HUD. Only world z is taken; a rise tweened on its local y goes on. Its local position is put
/// back when it is switched off, so a pooled sign starts where its template put it.
class RideWithCamera : public Snow::Component
{
public:
    /// How long the sign stays up once shown, after which it switches itself off; 0 keeps it up until its
    /// owner switches it off. Set by the template. [Units: seconds of game time]
    float m_showFor = 0.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateTick(float dt) override;

private:
    bool m_riding = false;
    float m_offsetZ = 0.0f;
    float m_shownFor = 0.0f;
    Snow::Vector3 m_restLocal{0.0f};
};
