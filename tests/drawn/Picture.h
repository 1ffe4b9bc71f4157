#pragma once

#include "engine/platform/Input.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <string>
#include <vector>

namespace SnowTest
{

/// One drawn frame read back from the GPU, addressed like the screen: pixels, origin bottom-left. The checks
/// compare pictures with each other or with an element's own colour, never with fixed colours, so they hold
/// while the look of the game changes.
struct Picture
{
    std::vector<Snow::Color32> pixels;
    int width = 0;
    int height = 0;

    bool Empty() const { return pixels.empty(); }
    /// The pixel at (x, y), clamped to the picture.
    Snow::Color32 At(int x, int y) const;
    /// Sum of the channel differences of two pixels, 0..765.
    static int Distance(const Snow::Color32& a, const Snow::Color32& b);
    /// Perceived brightness, 0..255.
    static int Brightness(const Snow::Color32& c);

    /// Part of the pixels inside `rect` (clipped to the picture) that differ from `other` by more than
    /// `threshold`; 0 when the rect lies outside.
    float ShareDifferent(const Picture& other, const Snow::Rect& rect, int threshold = 60) const;
    /// Part of the pixels inside `rect` within `tolerance` of `colour`.
    float ShareNear(const Snow::Color32& colour, const Snow::Rect& rect, int tolerance) const;
    /// Mean brightness inside `rect`.
    float MeanBrightness(const Snow::Rect& rect) const;
    /// Calls `visit(x, y)` for every pixel that differs from `other` by more than `threshold`.
    void ForEachDifferent(const Picture& other, int threshold,
                          const std::function<void(int, int)>& visit) const;

    /// Writes the picture as `name`.png into $SNOW_SHOT_DIR when that is set (for looking at a failure).
    void MaybeSave(const std::string& name) const;
};

/// `rect` shrunk by `part` of its size on every side (0.1 keeps the middle 80 %).
Snow::Rect Inset(const Snow::Rect& rect, float part);
/// True when `inner` lies inside `outer`, give or take `slack` pixels.
bool Inside(const Snow::Rect& inner, const Snow::Rect& outer, float slack = 1.0f);

}  // namespace SnowTest
