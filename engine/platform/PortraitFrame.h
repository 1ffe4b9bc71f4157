#pragma once

#include "engine/platform/Input.h"

namespace Snow
{

/// Where the game's portrait picture sits in a window. The game is laid out for a 9 : 16 screen: a
/// window wider than that shows a full-height 9 : 16 frame in its middle with bars on both sides; a
/// window as tall as that or taller is filled entirely, since the game's views fit their width and
/// simply show more snow above and below (as on phones taller than 9 : 16).
class PortraitFrame
{
public:
    /// Width over height of the frame in a wide window.
    static constexpr float kAspect = 9.0f / 16.0f;

    /// The frame in a window of `width` x `height` pixels (origin bottom-left, whole pixels, at least
    /// one pixel each way). [Units: pixels]
    static Rect Fit(int width, int height);
    /// A window position in the frame's own pixels (origin at the frame's bottom-left corner). Positions
    /// outside the frame map outside it; nothing is clamped. [Units: pixels]
    static Vector2 ToFrame(const Rect& frame, const Vector2& windowPixels);
};

}  // namespace Snow
