#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Snow
{

/// The game's font (DejaVu Sans Bold, found through fontconfig), opened with FreeType on first use. It gives
/// text metrics to the UI's layout and the renderer alike and renders glyphs as signed-distance fields for
/// the glyph atlas; nothing here needs a GPU, so headless runs measure texts as drawn runs do. When no font
/// can be found, `Available` is false and every character advances a fixed share of the size.
class Font
{
public:
    /// A glyph rendered as a distance field: one alpha byte per pixel, 0.5 on the glyph's edge.
    struct DistanceField
    {
        int width = 0;
        int height = 0;
        /// Bytes from one row to the next.
        int pitch = 0;
        /// Valid until the next `RenderDistanceField`.
        const unsigned char* pixels = nullptr;
        /// Offset of the box from the pen: x right, y up from the baseline to the box's top. [Units: pixels]
        int left = 0;
        int top = 0;
    };

    /// The one font of the process.
    static Font& Shared();
    /// The game's font file (DejaVu Sans Bold): found through fontconfig on the desktop, at a fixed place of
    /// the page's file system in a browser; empty when there is none.
    static std::string FindFile();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Whether a font file was found and opened.
    bool Available() const { return m_face != nullptr; }
    /// Pixel size all metrics below are given at; scale by (wanted size / BasePixelSize()).
    float BasePixelSize() const { return static_cast<float>(kBaseSize); }
    /// Distance from one baseline to the next, ascender above the baseline, descender below (positive).
    float LineHeight() const { return m_lineHeight; }
    float Ascender() const { return m_ascender; }
    float Descender() const { return m_descender; }
    /// Pixels of distance a rendered field covers on each side of a glyph's edge (at the base size).
    float Spread() const { return static_cast<float>(kSpread); }

    /// Pen advance of a character at the base size.
    float Advance(char32_t codepoint);
    /// Width of the widest line and height of all lines of a UTF-8 text ('\n' breaks lines) at a font size.
    /// [Units: pixels, or whatever unit the size is in]
    Vector2 MeasureText(std::string_view utf8, float pixelSize);
    /// Advance of the first line of a UTF-8 text at a font size.
    float LineWidth(std::string_view utf8, float pixelSize);
    /// Renders a character's distance field at the base size; false when there is nothing to draw.
    bool RenderDistanceField(char32_t codepoint, DistanceField& out);

    /// Next code point of a UTF-8 string, advancing `pos`; malformed bytes give U+FFFD.
    static char32_t NextCodepoint(std::string_view text, size_t& pos);

private:
    Font();

    static constexpr int kBaseSize = 48;
    static constexpr int kSpread = 8;

    void* m_library = nullptr;
    void* m_face = nullptr;
    std::unordered_map<char32_t, float> m_advances;
    float m_lineHeight = 56.0f;
    float m_ascender = 45.0f;
    float m_descender = 11.0f;
};

}  // namespace Snow
