#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Snow
{

/// Decides the scale factor of the canvas on the same object.
class CanvasScaler : public Component
{
public:
    enum class ScaleMode
    {
        /// One UI unit is `ScaleFactor()` pixels whatever the screen.
        ConstantPixelSize,
        /// The reference resolution is fitted to the screen, matching its width, height or a blend.
        ScaleWithScreenSize,
    };

    ScaleMode GetScaleMode() const { return m_mode; }
    void SetScaleMode(ScaleMode mode) { m_mode = mode; }

    /// The screen size the layout was made for. [Units: UI units; both > 0]
    Vector2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const Vector2& r) { m_referenceResolution = r; }
    /// 0 matches the width, 1 the height, values between blend them logarithmically. [Limits: 0..1]
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = Mathf::Clamp01(match); }
    /// Pixels per UI unit in constant pixel size mode. [Limits: > 0]
    float ConstantScaleFactor() const { return m_constantScale; }
    void SetConstantScaleFactor(float s) { m_constantScale = s > 0.0f ? s : 1.0f; }

    /// Pixels per UI unit for a screen of `screenSize` pixels; 1 for a degenerate screen or reference.
    float ComputeScaleFactor(const Vector2& screenSize) const;

private:
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    float m_match = 0.0f;
    float m_constantScale = 1.0f;
};

}  // namespace Snow
