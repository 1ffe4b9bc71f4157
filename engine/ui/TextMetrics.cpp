/*
 * Measures text with the shared font, or by counting characters when that font is not available.
 */
#include "engine/ui/TextMetrics.h"

#include "engine/font/Font.h"

#include <algorithm>

namespace Snow
{

Vector2 TextMetrics::Measure(std::string_view text, float fontSize)
{
    Font& font = Font::Shared();
    return font.Available() ? font.MeasureText(text, fontSize) : MeasureFallback(text, fontSize);
}

// The widest line sets the width: "ab\nabc" at size 10 has a longest line of 3 and 2 lines, giving
// 15 x 24. A trailing newline counts as one more line.
Vector2 TextMetrics::MeasureFallback(std::string_view text, float fontSize)
{
    if (text.empty())
        return {0.0f, 0.0f};
    int lines = 1;
    int longest = 0;
    int current = 0;
    for (const char ch : text)
    {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\n')
        {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        }
        else if ((byte & 0xC0u) != 0x80u)  // continuation bytes belong to the character before
            ++current;
    }
    // The last line has no newline after it to record its length.
    longest = std::max(longest, current);
    return {float(longest) * kFallbackAdvance * fontSize, float(lines) * kFallbackLineHeight * fontSize};
}

}  // namespace Snow
