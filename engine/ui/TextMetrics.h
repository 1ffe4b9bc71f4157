#pragma once

#include "engine/core/Math.h"

#include <string_view>

namespace Snow
{

/// How big a text is, from the game's font (`Font`), in headless and drawn runs alike. On a machine without
/// the font every character is `kFallbackAdvance` × font size wide and every line `kFallbackLineHeight` ×
/// font size tall.
class TextMetrics
{
public:
    static constexpr float kFallbackAdvance = 0.5f;
    static constexpr float kFallbackLineHeight = 1.2f;

    /// Width and height of `text` (UTF-8, '\n' breaks lines) at `fontSize`. [Units: UI units]
    static Vector2 Measure(std::string_view text, float fontSize);
    /// The fixed-advance size, whether the font is there or not.
    static Vector2 MeasureFallback(std::string_view text, float fontSize);
};

}  // namespace Snow
