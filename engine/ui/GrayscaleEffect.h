#pragma once

#include "engine/scene/Component.h"

namespace Snow
{

/// Colour treatment of an image effect.
enum class UIEffectMode
{
    None,
    Grayscale,
    Sepia,
    Negative,
};

/// An image effect the renderer applies to the image on the same object while the component is enabled.
class GrayscaleEffect : public Component
{
public:
    UIEffectMode Mode() const { return m_mode; }
    void SetMode(UIEffectMode mode) { m_mode = mode; }
    /// Strength of the effect. [Limits: 0..1, clamped]
    float Factor() const { return m_factor; }
    void SetFactor(float f);

private:
    UIEffectMode m_mode = UIEffectMode::None;
    float m_factor = 1.0f;
};

}  // namespace Snow
