#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/ui/GrayscaleEffect.h"

#include <cstdint>

namespace Snow
{

class Graphic;
class Image;
class Text;
struct UISprite;

/// A shadow or outline drawn behind a graphic.
struct UIDrawEffect
{
    bool outline = false;
    /// Effect colour with the group alpha (and the graphic's alpha when the effect uses it) applied.
    Color color;
    /// [Units: pixels of the draw space, y up]
    Vector2 distance{0.0f};
};

/// One graphic as the renderer draws it. Rectangles are in the canvas's draw space: screen pixels with the
/// origin at the bottom-left for screen-space canvases; the canvas object's local units for world-space
/// ones (apply the canvas object's world matrix). Pointers stay valid until the end of the frame.
struct UIDrawItem
{
    static constexpr int kMaxEffects = 2;

    const Graphic* graphic = nullptr;
    /// Exactly one of these is set.
    const Image* image = nullptr;
    const Text* text = nullptr;

    /// The graphic's rect (for preserve-aspect images, the fitted part of it).
    Rect rect;
    /// The graphic's colour with the alphas of the canvas groups above multiplied in.
    Color color;

    /// Image: the sprite (uv and texture id), or null for a plain quad.
    const UISprite* sprite = nullptr;
    /// Image: visible part of the rect, cut horizontally; 1 draws all of it.
    float fill = 1.0f;
    bool fillFromRight = false;
    /// Image: colour treatment from an enabled `GrayscaleEffect` on the same object.
    UIEffectMode effectMode = UIEffectMode::None;
    float effectFactor = 0.0f;

    /// Text: the font size in draw-space pixels (font size × canvas scale × object scale).
    float fontPixels = 0.0f;

    /// Shadows and outlines, drawn before the graphic in this order.
    std::uint8_t effectCount = 0;
    UIDrawEffect effects[kMaxEffects];

    /// When set, drawing is cut to `clip` (the overlap of every enabled mask above).
    bool clipped = false;
    Rect clip;
};

}  // namespace Snow
