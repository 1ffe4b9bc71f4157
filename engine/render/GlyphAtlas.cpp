/*
 * Fills one shared texture with glyph distance fields as characters are needed. Metrics, Glyph and
 * WarmUp go through Lookup, which creates the entry with its advance and, when asked to render,
 * takes the field from the font, places it with Pack and copies it into the texture's alpha.
 * Nothing is evicted: once m_full is set, no more glyphs are rendered.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Snow
{

GlyphAtlas& GlyphAtlas::Shared()
{
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : m_font(Font::Shared())
{
    m_texture = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Color32{255, 255, 255, 0});
    m_texture->SetName("GlyphAtlas");
}

// Packs in shelves: boxes go left to right, and a new row starts below the tallest box of the
// current one. One pixel stays free between boxes, so a 30 wide glyph at x = 1 puts the next at x
// = 32.
bool GlyphAtlas::Pack(int w, int h, int& x, int& y)
{
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize)
        return false;
    if (m_shelfX + w + 1 > kAtlasSize)
    {
        m_shelfY += m_shelfHeight + 1;
        m_shelfX = 1;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + 1 > kAtlasSize)
        return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

GlyphInfo& GlyphAtlas::Lookup(char32_t cp, bool render)
{
    auto [it, inserted] = m_glyphs.try_emplace(cp);
    GlyphInfo& g = it->second;
    if (inserted)
        g.advance = m_font.Advance(cp);
    if (!render || g.rendered || m_full || !m_font.Available() || cp == U' ' || cp == U'\n')
        return g;
    // Set before the attempt, so a character whose field cannot be made is not tried again on
    // every draw; it keeps its advance and an empty box.
    g.rendered = true;
    Font::DistanceField field;
    if (!m_font.RenderDistanceField(cp, field))
        return g;
    const int w = field.width;
    const int h = field.height;
    int x = 0;
    int y = 0;
    if (!Pack(w, h, x, y))
    {
        if (!m_full)
            Log::Warning("Glyph atlas: full; further characters are not drawn");
        m_full = true;
        return g;
    }
    std::vector<Color32>& px = m_texture->MutablePixels();
    for (int row = 0; row < h; ++row)
    {
        const unsigned char* src = field.pixels + row * field.pitch;
        for (int col = 0; col < w; ++col)
            px[static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x + col)] = {255, 255, 255,
                                                                                            src[col]};
    }
    // A 32 by 40 glyph at (1, 1) gets u from 1/1024 to 33/1024 and v from 1/1024 to 41/1024.
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    g.uv = {x * inv, y * inv, (x + w) * inv, (y + h) * inv};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.offset = {static_cast<float>(field.left), static_cast<float>(field.top)};
    return g;
}

const GlyphInfo& GlyphAtlas::Metrics(char32_t codepoint)
{
    return Lookup(codepoint, false);
}

const GlyphInfo& GlyphAtlas::Glyph(char32_t codepoint)
{
    return Lookup(codepoint, true);
}

bool GlyphAtlas::WarmUp(int count)
{
    if (!m_font.Available() || m_full)
        return false;
    for (; m_warmNext <= U'~' && count > 0; ++m_warmNext)
    {
        // Glyphs already drawn by some text are passed over without using up count.
        const auto it = m_glyphs.find(m_warmNext);
        if (it != m_glyphs.end() && it->second.rendered)
            continue;
        Lookup(m_warmNext, true);
        --count;
    }
    return m_warmNext <= U'~' && !m_full;
}

}  // namespace Snow
