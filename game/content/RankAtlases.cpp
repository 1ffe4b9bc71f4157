#include "game/content/RankAtlases.h"

#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using Snow::Color32;

namespace
{
constexpr int kFlagW = 96;
constexpr int kFlagH = 64;
constexpr int kFlagColumns = 4;
constexpr int kFlagRows = 3;
// A clear border around each sprite keeps filtering from bleeding a neighbour in.
constexpr int kPad = 2;
constexpr int kMedalW = 112;
constexpr int kMedalH = 128;

constexpr Color32 Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Color32{r, g, b, 255};
}

const Color32 kWhite = Rgb(250, 250, 250);
const Color32 kRed = Rgb(206, 32, 48);
const Color32 kBlue = Rgb(24, 58, 148);
const Color32 kNavy = Rgb(20, 36, 96);
const Color32 kGold = Rgb(250, 200, 30);
const Color32 kBlack = Rgb(24, 24, 28);
const Color32 kGreen = Rgb(0, 140, 70);

// Paints one cell: `paint(u, v)` answers the colour at u, v in 0..1 from the top-left corner.
using Painter = std::function<Color32(float u, float v)>;

void PaintCell(Snow::Texture& tex, int left, int top, int w, int h, const Painter& paint)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex.SetPixel(left + x, top + y, paint((x + 0.5f) / w, (y + 0.5f) / h));
}

Color32 Bands(float t, std::initializer_list<Color32> colors)
{
    const int n = static_cast<int>(colors.size());
    const int i = std::clamp(static_cast<int>(t * n), 0, n - 1);
    return *(colors.begin() + i);
}

bool InDisc(float u, float v, float cu, float cv, float radiusV)
{
    // The flag is 3:2, so u distances count 1.5 times as much as v distances.
    const float du = (u - cu) * 1.5f;
    const float dv = v - cv;
    return du * du + dv * dv <= radiusV * radiusV;
}

struct Flag
{
    const char* code;
    Painter paint;
};

const Flag kFlags[] = {
    {"ame",
     [](float u, float v)
     {
         if (u < 0.42f && v < 7.0f / 13.0f)
         {
             // Rows of stars as dots on the canton.
             const float su = std::fmod(u * 14.0f, 1.0f);
             const float sv = std::fmod(v * 17.0f, 1.0f);
             return (su - 0.5f) * (su - 0.5f) + (sv - 0.5f) * (sv - 0.5f) < 0.06f ? kWhite : kNavy;
         }
         return static_cast<int>(v * 13.0f) % 2 == 0 ? kRed : kWhite;
     }},
    {"deu",
     [](float, float v) {
         return Bands(v, {kBlack, Rgb(221, 0, 0), Rgb(255, 206, 0)});
     }},
    {"eng", [](float u, float v)
     { return std::abs(u - 0.5f) < 0.09f || std::abs(v - 0.5f) < 0.13f ? kRed : kWhite; }},
    {"fra",
     [](float u, float) {
         return Bands(u, {Rgb(0, 85, 164), kWhite, Rgb(239, 65, 53)});
     }},
    {"ita",
     [](float u, float) {
         return Bands(u, {kGreen, kWhite, Rgb(206, 43, 55)});
     }},
    {"jpn", [](float u, float v) { return InDisc(u, v, 0.5f, 0.5f, 0.3f) ? Rgb(188, 0, 45) : kWhite; }},
    {"pra",
     [](float u, float v)
     {
         // A hoist triangle over two bands.
         if (u < 0.5f * (1.0f - std::abs(v - 0.5f) * 2.0f))
             return Rgb(17, 69, 126);
         return v < 0.5f ? kWhite : Rgb(215, 20, 26);
     }},
    {"rou",
     [](float u, float) {
         return Bands(u, {Rgb(0, 43, 127), Rgb(252, 209, 22), Rgb(206, 17, 38)});
     }},
    {"swe",
     [](float u, float v)
     {
         const bool cross = std::abs(u - 0.375f) < 0.08f || std::abs(v - 0.5f) < 0.11f;
         return cross ? Rgb(254, 204, 0) : Rgb(0, 106, 167);
     }},
    {"tha",
     [](float, float v)
     {
         const float b = v * 6.0f;
         if (b < 1.0f || b >= 5.0f)
             return Rgb(165, 25, 49);
         if (b < 2.0f || b >= 4.0f)
             return kWhite;
         return Rgb(45, 42, 74);
     }},
    {"twn",
     [](float u, float v)
     {
         if (u < 0.5f && v < 0.5f)
             return InDisc(u, v, 0.25f, 0.25f, 0.12f) ? kWhite : Rgb(0, 0, 149);
         return Rgb(254, 0, 0);
     }},
};

// Digits as 3 x 5 cells, one string per row, for the number on each medal.
const char* const kDigits[3][5] = {
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
};

Color32 Shade(const Color32& c, float f)
{
    auto ch = [f](std::uint8_t x) { return static_cast<std::uint8_t>(std::clamp(x * f, 0.0f, 255.0f)); };
    return Color32{ch(c.r), ch(c.g), ch(c.b), c.a};
}

Color32 MedalPixel(int place, float u, float v)
{
    static const Color32 metals[3] = {Rgb(247, 194, 48), Rgb(196, 204, 214), Rgb(205, 127, 62)};
    const Color32 metal = metals[place - 1];
    const Color32 clear{0, 0, 0, 0};

    // Two ribbon tails above the disc.
    const float cx = 0.5f;
    const float cy = 0.62f;
    const float radius = 0.36f;
    const float du = (u - cx) * (static_cast<float>(kMedalW) / kMedalH);
    const float dv = v - cy;
    const float d = std::sqrt(du * du + dv * dv) / radius;
    if (d > 1.0f)
    {
        if (v < 0.36f)
        {
            const float left = std::abs((u - 0.36f) + (v - 0.36f) * 0.55f);
            const float right = std::abs((u - 0.64f) - (v - 0.36f) * 0.55f);
            if (left < 0.1f)
                return place == 1 ? kRed : kBlue;
            if (right < 0.1f)
                return place == 1 ? Rgb(170, 20, 40) : kNavy;
        }
        return clear;
    }
    if (d > 0.84f)
        return Shade(metal, 0.72f);

    // The place number, big and dark, in the middle of the disc.
    const float gu = (u - (cx - 0.15f)) / 0.30f;
    const float gv = (v - (cy - 0.22f)) / 0.44f;
    if (gu >= 0.0f && gu < 1.0f && gv >= 0.0f && gv < 1.0f)
    {
        const int col = static_cast<int>(gu * 3.0f);
        const int row = static_cast<int>(gv * 5.0f);
        if (kDigits[place - 1][row][col] == '#')
            return Shade(metal, 0.5f);
    }
    // A soft highlight toward the top-left gives the disc some relief.
    const float light = 1.12f - 0.25f * std::clamp((du + dv) / radius + 0.5f, 0.0f, 1.0f);
    return Shade(metal, light);
}
}  // namespace

std::shared_ptr<Snow::SpriteAtlas> PaintFlagAtlas()
{
    const int cellW = kFlagW + 2 * kPad;
    const int cellH = kFlagH + 2 * kPad;
    const int texW = cellW * kFlagColumns;
    const int texH = cellH * kFlagRows;
    auto texture = std::make_shared<Snow::Texture>(texW, texH, Color32{0, 0, 0, 0});
    texture->SetName("FlagAtlas");
    auto atlas = std::make_shared<Snow::SpriteAtlas>("FlagAtlas", texW, texH);
    int i = 0;
    for (const Flag& flag : kFlags)
    {
        const int left = (i % kFlagColumns) * cellW + kPad;
        const int top = (i / kFlagColumns) * cellH + kPad;
        PaintCell(*texture, left, top, kFlagW, kFlagH, flag.paint);
        // Sprite rectangles count rows from the bottom; the texture's row 0 is its top row.
        atlas->AddSprite(fmt::format("flag_{0}", flag.code),
                         Snow::Rect{float(left), float(texH - top - kFlagH), float(kFlagW), float(kFlagH)});
        ++i;
    }
    atlas->SetTexture(std::move(texture));
    return atlas;
}

std::shared_ptr<Snow::SpriteAtlas> PaintRankIconAtlas()
{
    const int cellW = kMedalW + 2 * kPad;
    const int texW = cellW * 3;
    const int texH = kMedalH + 2 * kPad;
    auto texture = std::make_shared<Snow::Texture>(texW, texH, Color32{0, 0, 0, 0});
    texture->SetName("RankIconAtlas");
    auto atlas = std::make_shared<Snow::SpriteAtlas>("RankIconAtlas", texW, texH);
    for (int place = 1; place <= 3; ++place)
    {
        const int left = (place - 1) * cellW + kPad;
        PaintCell(*texture, left, kPad, kMedalW, kMedalH,
                  [place](float u, float v) { return MedalPixel(place, u, v); });
        atlas->AddSprite(fmt::format("rank_{0}", place),
                         Snow::Rect{float(left), float(kPad), float(kMedalW), float(kMedalH)});
    }
    atlas->SetTexture(std::move(texture));
    return atlas;
}
