#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string_view>

namespace Snow
{

/// How big a text is. The renderer plugs in its glyph metrics; without them (headless) every character
/// is `kFallbackAdvance` × font size wide and every line `kFallbackLineHeight` × font size tall.
class TextMetrics
{
public:
    /// Width and height of `text` (UTF-8, '\n' breaks lines) at `fontSize`. [Units: UI units]
    using Measurer = std::function<Vector2(std::string_view text, float fontSize)>;

    static constexpr float kFallbackAdvance = 0.5f;
    static constexpr float kFallbackLineHeight = 1.2f;

    static void SetMeasurer(Measurer measurer);
    static void ClearMeasurer();
    static bool HasMeasurer();

    static Vector2 Measure(std::string_view text, float fontSize);
    /// The fixed-advance size, whatever measurer is plugged in.
    static Vector2 MeasureFallback(std::string_view text, float fontSize);
};

}  // namespace Snow
