#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Snow
{

class CanvasGroup;
class Graphic;
class RectTransform;

/// Tweens of UI values on the scene's tween system. Each is keyed by the component it animates (kill it
/// with `Tweens::Kill(&component)`) and dies quietly with it.
class UITweens
{
public:
    /// Canvas-group alpha to `end`. [Units: seconds]
    static Tween Fade(CanvasGroup& group, float end, float duration);
    /// Alpha of an image's or a text's colour to `end`.
    static Tween Fade(Graphic& graphic, float end, float duration);
    /// The whole colour of an image or a text to `end`.
    static Tween ToColor(Graphic& graphic, const Snow::Color& end, float duration);
    /// Anchored position to `end`. [Units: UI units]
    static Tween AnchorPos(RectTransform& rect, const Vector2& end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
};

}  // namespace Snow
