#include "engine/render/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <string>

namespace Snow
{

namespace
{
std::string FindFontFile()
{
    // A private configuration, released after the lookup, so the font search leaves no global state behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result))
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}
}  // namespace

GlyphAtlas& GlyphAtlas::Shared()
{
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas()
{
    m_texture = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Color32{255, 255, 255, 0});
    m_texture->SetName("GlyphAtlas");
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
    {
        Log::Warning("Glyph atlas: FreeType did not start; texts will not be drawn");
        return;
    }
    m_library = lib;
    FT_UInt spread = kSpread;
    FT_Property_Set(lib, "sdf", "spread", &spread);
    const std::string file = FindFontFile();
    FT_Face face = nullptr;
    if (file.empty() || FT_New_Face(lib, file.c_str(), 0, &face) != 0)
    {
        Log::Warning("Glyph atlas: no font found for \"DejaVu Sans\"; texts will not be drawn");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kBaseSize);
    m_face = face;
    m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    m_descender = -static_cast<float>(face->size->metrics.descender) / 64.0f;
    m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
}

GlyphAtlas::~GlyphAtlas()
{
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

char32_t GlyphAtlas::NextCodepoint(std::string_view s, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80)
    {
        ++pos;
        return c;
    }
    if ((c & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = c & 0x1F;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = c & 0x0F;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = c & 0x07;
    }
    else
    {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<size_t>(extra) >= s.size())
    {
        pos = s.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i)
    {
        const unsigned char cc = byte(pos + static_cast<size_t>(i));
        if ((cc & 0xC0) != 0x80)
        {
            pos += static_cast<size_t>(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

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
    {
        g.advance = BasePixelSize() * 0.55f;
        if (FT_Face face = static_cast<FT_Face>(m_face))
        {
            const FT_UInt index = FT_Get_Char_Index(face, cp);
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) == 0)
                g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        }
    }
    if (!render || g.rendered || m_full || !m_face || cp == U' ' || cp == U'\n')
        return g;
    FT_Face face = static_cast<FT_Face>(m_face);
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    g.rendered = true;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0)
        return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0)
        return g;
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
        const unsigned char* src = bm.buffer + row * bm.pitch;
        for (int col = 0; col < w; ++col)
            px[static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x + col)] = {255, 255, 255,
                                                                                            src[col]};
    }
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    g.uv = {x * inv, y * inv, (x + w) * inv, (y + h) * inv};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.offset = {static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top)};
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

float GlyphAtlas::LineWidth(std::string_view utf8, float pixelSize)
{
    float w = 0.0f;
    for (size_t pos = 0; pos < utf8.size();)
    {
        const char32_t cp = NextCodepoint(utf8, pos);
        if (cp == U'\n')
            break;
        w += Lookup(cp, false).advance;
    }
    return w * pixelSize / BasePixelSize();
}

Vector2 GlyphAtlas::MeasureText(std::string_view utf8, float pixelSize)
{
    float widest = 0.0f;
    float line = 0.0f;
    int lines = utf8.empty() ? 0 : 1;
    for (size_t pos = 0; pos < utf8.size();)
    {
        const char32_t cp = NextCodepoint(utf8, pos);
        if (cp == U'\n')
        {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += Lookup(cp, false).advance;
    }
    widest = std::max(widest, line);
    const float scale = pixelSize / BasePixelSize();
    return {widest * scale, static_cast<float>(lines) * m_lineHeight * scale};
}

}  // namespace Snow
