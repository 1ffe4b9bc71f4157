#include "engine/platform/PortraitFrame.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

Rect PortraitFrame::Fit(int width, int height)
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    const int framed = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * kAspect)));
    if (framed >= w)
        return {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    // Whole pixels, so that the picture is copied to the window one to one.
    const int x = (w - framed) / 2;
    return {static_cast<float>(x), 0.0f, static_cast<float>(framed), static_cast<float>(h)};
}

Vector2 PortraitFrame::ToFrame(const Rect& frame, const Vector2& windowPixels)
{
    return {windowPixels.x - frame.x, windowPixels.y - frame.y};
}

}  // namespace Snow
