#include "engine/font/Font.h"

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <string>

namespace Snow
{

std::string Font::FindFile()
{
#ifdef __EMSCRIPTEN__
    // A browser has no font search: the page carries the one font, at a fixed place of its file system.
    return "/snowcrowd/fonts/DejaVuSans-Bold.ttf";
#else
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
#endif
}

Font& Font::Shared()
{
    static Font font;
    return font;
}

Font::Font()
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
    {
        Log::Warning("Font: FreeType did not start; texts will not be drawn");
        return;
    }
    m_library = lib;
    FT_UInt spread = kSpread;
    FT_Property_Set(lib, "sdf", "spread", &spread);
    const std::string file = FindFile();
    FT_Face face = nullptr;
    if (file.empty() || FT_New_Face(lib, file.c_str(), 0, &face) != 0)
    {
        Log::Warning("Font: no font found for \"DejaVu Sans\"; texts will not be drawn");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kBaseSize);
    m_face = face;
    m_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    m_descender = -static_cast<float>(face->size->metrics.descender) / 64.0f;
    m_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
}

Font::~Font()
{
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

char32_t Font::NextCodepoint(std::string_view s, size_t& pos)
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

float Font::Advance(char32_t cp)
{
    auto [it, inserted] = m_advances.try_emplace(cp, BasePixelSize() * 0.55f);
    if (inserted)
        if (FT_Face face = static_cast<FT_Face>(m_face))
        {
            const FT_UInt index = FT_Get_Char_Index(face, cp);
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) == 0)
                it->second = static_cast<float>(face->glyph->advance.x) / 64.0f;
        }
    return it->second;
}

bool Font::RenderDistanceField(char32_t cp, DistanceField& out)
{
    FT_Face face = static_cast<FT_Face>(m_face);
    if (!face)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0)
        return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.pitch = bm.pitch;
    out.pixels = bm.buffer;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    return out.width > 0 && out.height > 0;
}

float Font::LineWidth(std::string_view utf8, float pixelSize)
{
    float w = 0.0f;
    for (size_t pos = 0; pos < utf8.size();)
    {
        const char32_t cp = NextCodepoint(utf8, pos);
        if (cp == U'\n')
            break;
        w += Advance(cp);
    }
    return w * pixelSize / BasePixelSize();
}

Vector2 Font::MeasureText(std::string_view utf8, float pixelSize)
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
        line += Advance(cp);
    }
    widest = std::max(widest, line);
    const float scale = pixelSize / BasePixelSize();
    return {widest * scale, static_cast<float>(lines) * m_lineHeight * scale};
}

}  // namespace Snow
