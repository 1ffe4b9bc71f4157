#pragma once

#include "engine/core/Math.h"
#include "engine/font/Font.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace Snow
{

/// One glyph of the atlas, in pixels of the atlas's base size.
struct GlyphInfo
{
    /// Texture coordinates of the glyph's distance-field box (u0, v0, u1, v1), v = 0 at the top.
    Vector4 uv{0.0f};
    /// Box size and its offset from the pen (x right, y up from the baseline to the box's top).
    Vector2 size{0.0f};
    Vector2 offset{0.0f};
    float advance = 0.0f;
    bool rendered = false;
};

/// The game's font's glyphs (see `Font`) as signed-distance fields packed into one texture, made on
/// demand, so texts of any size stay sharp and get outlines for free. Its metrics are the font's. When no
/// font can be found every glyph measures as a plain box and draws nothing.
class GlyphAtlas
{
public:
    /// The one atlas of the process.
    static GlyphAtlas& Shared();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Whether a font was found.
    bool Available() const { return m_font.Available(); }
    /// Pixel size glyphs are rasterised at; scale everything by (wanted size / BasePixelSize()).
    float BasePixelSize() const { return m_font.BasePixelSize(); }
    /// Distance from one baseline to the next, ascender above the baseline, descender below (positive).
    float LineHeight() const { return m_font.LineHeight(); }
    float Ascender() const { return m_font.Ascender(); }
    float Descender() const { return m_font.Descender(); }
    /// Pixels of distance the field covers on each side of a glyph's edge (at the base size).
    float Spread() const { return m_font.Spread(); }

    /// Metrics of a character (advance always; box only once rendered).
    const GlyphInfo& Metrics(char32_t codepoint);
    /// A character with its distance field in the atlas, rendered now if needed.
    const GlyphInfo& Glyph(char32_t codepoint);
    /// Renders up to `count` glyphs of printable ASCII that no text has drawn yet; returns whether any are
    /// left. A glyph's field takes a few milliseconds, so a new banner ("Level 1 Completed") drawing a
    /// dozen at once would stall its frame; the renderer makes one ahead each frame instead.
    bool WarmUp(int count);
    /// Width of the widest line and height of all lines of a UTF-8 text at a font size in pixels.
    Vector2 MeasureText(std::string_view utf8, float pixelSize)
    {
        return m_font.MeasureText(utf8, pixelSize);
    }
    /// Advance of one line at a font size in pixels (no line breaks considered).
    float LineWidth(std::string_view utf8, float pixelSize) { return m_font.LineWidth(utf8, pixelSize); }

    /// The atlas image: white, with the distance field in alpha (0.5 on the glyph's edge).
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }

    /// Next code point of a UTF-8 string, advancing `pos`; malformed bytes give U+FFFD.
    static char32_t NextCodepoint(std::string_view text, size_t& pos)
    {
        return Font::NextCodepoint(text, pos);
    }

private:
    GlyphAtlas();
    GlyphInfo& Lookup(char32_t codepoint, bool render);
    bool Pack(int w, int h, int& x, int& y);

    static constexpr int kAtlasSize = 1024;

    Font& m_font;
    std::shared_ptr<Texture> m_texture;
    std::unordered_map<char32_t, GlyphInfo> m_glyphs;
    int m_shelfX = 1;
    int m_shelfY = 1;
    int m_shelfHeight = 0;
    bool m_full = false;
    // The next printable ASCII character WarmUp looks at.
    char32_t m_warmNext = U'!';
};

}  // namespace Snow
