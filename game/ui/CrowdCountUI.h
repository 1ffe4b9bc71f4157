#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Snow
{
class TextMesh;
}

/// The number over the crowd: how many skiers run in it now, standing in the world above the crowd's centre
/// (across the slope; along it, above its hindmost row) and going with it, and gliding aside while the label
/// of a gate the crowd is passing would show under it. It punches when the crowd grows and flashes red when
/// it shrinks. Shown in Play and Finish only.
class CrowdCountUI : public Snow::Component
{
public:
    // Set by the scene.
    /// The number, on a child object that is switched off while hidden.
    Snow::TextMesh* m_countTxt = nullptr;
    /// Height of the number over the ground. [Units: world units]
    float m_height = 3.0f;
    Snow::Color m_color = Snow::Color::White();
    /// The flash when skiers are lost; it fades back to `m_color`.
    Snow::Color m_loseColor = Snow::Color::FromBytes(255, 70, 70);

    /// The count on show, -1 before the first one.
    int Shown() const { return m_shown; }

protected:
    void LateTick(float dt) override;
    void OnDisable() override;

private:
    void Show(int count);
    // World x that keeps the number off the labels of the gates the crowd is passing.
    float ClearOfGateLabels(float x, float backZ) const;

    int m_shown = -1;
    // Where across the slope the number stands: it glides to a new place rather than jumps.
    float m_x = 0.0f;
};
