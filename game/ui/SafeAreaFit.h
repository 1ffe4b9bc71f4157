#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"

namespace Snow
{
class RectTransform;
}

/// Keeps its own rectangle on the screen's safe area, the part free of notches and rounded corners. It sits
/// on the content node of a window whose root fills the canvas: the root's background may run to the
/// screen's edges while what must be read or tapped stays clear. It refits when the screen or its safe
/// area changes.
class SafeAreaFit : public Snow::Component
{
public:
    /// Anchors `rect` on the screen's safe area, as fractions of the canvas rectangle `canvasPixels` that
    /// `rect`'s parent fills. [Units: pixels] Nothing changes for an empty canvas rectangle.
    static void FitAnchors(Snow::RectTransform& rect, const Snow::Rect& canvasPixels);

protected:
    void OnEnable() override;
    void LateTick(float dt) override;

private:
    void Fit();

    Snow::Rect m_fittedSafeArea{};
    Snow::Vector2 m_fittedScreen{0.0f, 0.0f};
};
