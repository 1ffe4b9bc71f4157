#include "game/content/UiAtlas.h"

#include "engine/render/Texture.h"
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

using Snow::Color32;

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 512;

struct Rgba
{
    float r, g, b, a;
};

// Distance fields of the shapes, negative inside. Coordinates are pixels of the sprite, y down.
float Disc(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r)
{
    const float qx = std::abs(x - 0.5f * (x0 + x1)) - (0.5f * (x1 - x0) - r);
    const float qy = std::abs(y - 0.5f * (y0 + y1)) - (0.5f * (y1 - y0) - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// A five-pointed star of outer radius `r`, its inner corners at `rf` times the outer radius.
float Star(float x, float y, float cx, float cy, float r, float rf)
{
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    float px = std::abs(x - cx);
    float py = cy - y;
    float d = std::max(k1x * px + k1y * py, 0.0f);
    px -= 2.0f * d * k1x;
    py -= 2.0f * d * k1y;
    d = std::max(-k1x * px + k1y * py, 0.0f);
    px -= 2.0f * d * -k1x;
    py -= 2.0f * d * k1y;
    px = std::abs(px);
    py -= r;
    const float bax = rf * -k1y, bay = rf * k1x - 1.0f;
    const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float side = py * bax - px * bay;
    return std::hypot(px - bax * h, py - bay * h) * (side < 0.0f ? -1.0f : 1.0f);
}

// Coverage of a shape from its distance, with a one-pixel soft edge.
float Cover(float d)
{
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

Rgba Over(const Rgba& top, const Rgba& under)
{
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

using Shader = std::function<Rgba(float x, float y)>;

void Paint(Snow::Texture& tex, Snow::SpriteAtlas& atlas, const char* name, int left, int top, int w, int h,
           const Shader& shade)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgba c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            auto byte = [](float v)
            { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            tex.SetPixel(left + x, top + y, Color32{byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        }
    // Sprite rectangles count rows from the bottom; the texture's row 0 is its top row.
    atlas.AddSprite(name, Snow::Rect{float(left), float(kHeight - top - h), float(w), float(h)});
}

Rgba White(float coverage)
{
    return {1.0f, 1.0f, 1.0f, coverage};
}

std::shared_ptr<Snow::SpriteAtlas> PaintAtlas()
{
    auto texture = std::make_shared<Snow::Texture>(kWidth, kHeight, Color32{255, 255, 255, 0});
    texture->SetName("UiAtlas");
    auto atlas = std::make_shared<Snow::SpriteAtlas>("UiAtlas", kWidth, kHeight);
    Snow::Texture& t = *texture;
    Snow::SpriteAtlas& a = *atlas;

    Paint(t, a, "panel", 0, 0, 440, 460,
          [](float x, float y) { return White(Cover(RoundRect(x, y, 2, 2, 438, 458, 44))); });
    Paint(t, a, "pill", 450, 0, 360, 100,
          [](float x, float y) { return White(Cover(RoundRect(x, y, 2, 2, 358, 98, 48))); });
    Paint(t, a, "marker", 820, 0, 96, 76,
          [](float x, float y)
          {
              const float body = RoundRect(x, y, 2, 2, 94, 58, 16);
              // The pointer under the marker: a small triangle down to the bar.
              const float tri = std::max(std::abs(x - 48.0f) - (74.0f - y) * 0.7f, y - 74.0f);
              return White(Cover(std::min(body, y > 50.0f ? tri : body)));
          });
    Paint(t, a, "disc", 450, 110, 128, 128,
          [](float x, float y) { return White(Cover(Disc(x, y, 64, 64, 62))); });
    Paint(t, a, "ring", 590, 110, 128, 128,
          [](float x, float y) { return White(Cover(std::abs(Disc(x, y, 64, 64, 56)) - 6.0f)); });
    Paint(t, a, "coin", 730, 110, 128, 128,
          [](float x, float y)
          {
              const Rgba gold{1.0f, 0.78f, 0.16f, 1.0f};
              const Rgba rim{0.86f, 0.56f, 0.06f, 1.0f};
              const Rgba shine{1.0f, 0.93f, 0.55f, 1.0f};
              Rgba c{0, 0, 0, 0};
              c = Over({rim.r, rim.g, rim.b, Cover(Disc(x, y, 64, 64, 61))}, c);
              c = Over({gold.r, gold.g, gold.b, Cover(Disc(x, y, 64, 64, 52))}, c);
              c = Over({rim.r, rim.g, rim.b, Cover(Star(x, y, 64, 66, 30, 0.45f))}, c);
              c = Over({shine.r, shine.g, shine.b, 0.8f * Cover(Capsule(x, y, 38, 40, 52, 28, 5))}, c);
              return c;
          });
    Paint(t, a, "finger", 450, 250, 128, 176,
          [](float x, float y)
          {
              // A hand pointing up: the index finger, the fist below it and the thumb at its side.
              const float finger = Capsule(x, y, 58, 18, 58, 96, 15);
              const float fist = RoundRect(x, y, 40, 78, 112, 158, 24);
              const float thumb = Capsule(x, y, 40, 112, 24, 90, 12);
              const float hand = std::min({finger, fist, thumb});
              const Rgba edge{0.16f, 0.24f, 0.4f, Cover(hand - 4.0f)};
              const Rgba skin{1.0f, 0.97f, 0.93f, Cover(hand + 1.0f)};
              return Over(skin, edge);
          });
    Paint(t, a, "star", 590, 250, 128, 128,
          [](float x, float y) { return White(Cover(Star(x, y, 64, 68, 60, 0.45f))); });
    Paint(t, a, "glow", 730, 250, 256, 256,
          [](float x, float y)
          {
              const float d = std::hypot(x - 128.0f, y - 128.0f) / 126.0f;
              const float fall = std::clamp(1.0f - d, 0.0f, 1.0f);
              return White(fall * fall);
          });
    // The sound button's two faces: a speaker with its waves, and the same speaker struck through.
    const auto speaker = [](float x, float y)
    {
        const float body = RoundRect(x, y, 22, 48, 50, 80, 4);
        const float cone = std::max({34.0f - x, x - 72.0f, std::abs(y - 64.0f) - (x - 34.0f) * 0.8f - 10.0f});
        return std::min(body, cone);
    };
    Paint(t, a, "speaker", 866, 110, 128, 128,
          [speaker](float x, float y)
          {
              float d = speaker(x, y);
              for (float r : {18.0f, 34.0f})
              {
                  // Arcs on the right of the cone, cut to a wedge.
                  const float arc = std::abs(Disc(x, y, 70, 64, r)) - 4.0f;
                  const float wedge = std::abs(y - 64.0f) - (x - 70.0f) * 1.1f;
                  d = std::min(d, std::max(arc, wedge));
              }
              return White(Cover(d));
          });
    Paint(t, a, "speaker_off", 590, 384, 128, 128,
          [speaker](float x, float y)
          {
              const float cross = std::min(Capsule(x, y, 84, 48, 114, 80, 5), Capsule(x, y, 84, 80, 114, 48, 5));
              return White(Cover(std::min(speaker(x, y), cross)));
          });
    atlas->SetTexture(std::move(texture));
    return atlas;
}
}  // namespace

const std::shared_ptr<Snow::SpriteAtlas>& UiAtlas()
{
    static const std::shared_ptr<Snow::SpriteAtlas> atlas = PaintAtlas();
    return atlas;
}

Snow::SpritePtr UiSprite(std::string_view name)
{
    return UiAtlas()->GetSprite(name);
}
