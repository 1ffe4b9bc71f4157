#include "packaging/icon/IconArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{
struct Colour
{
    float r, g, b;
};

struct Point
{
    float x, y;
};

// Every shape is drawn on a 256 x 256 canvas, y down.
struct Shape
{
    enum Kind
    {
        Circle,
        Polygon,
        Capsule
    } kind;
    Colour colour;
    std::vector<Point> points;  // circle: centre; capsule: the two ends; polygon: its corners
    float radius = 0.0f;
};

constexpr float kCanvas = 256.0f;
constexpr float kCorner = 48.0f;
constexpr Colour kSkyTop{0.16f, 0.50f, 0.86f};
constexpr Colour kSkyBottom{0.62f, 0.85f, 0.98f};

std::vector<Shape> Scene()
{
    const Colour snow{0.97f, 0.99f, 1.0f};
    const Colour shade{0.80f, 0.89f, 0.97f};
    const Colour pine{0.13f, 0.50f, 0.33f};
    const Colour trunk{0.45f, 0.29f, 0.16f};
    std::vector<Shape> s;
    s.push_back({Shape::Circle, shade, {{60, 420}}, 300});
    s.push_back({Shape::Circle, snow, {{200, 440}}, 320});
    for (const Point base : {Point{64, 148}, Point{206, 168}})
    {
        const float k = base.x < 128 ? 1.0f : 0.8f;
        s.push_back({Shape::Polygon,
                     trunk,
                     {{base.x - 5 * k, base.y},
                      {base.x + 5 * k, base.y},
                      {base.x + 5 * k, base.y + 16 * k},
                      {base.x - 5 * k, base.y + 16 * k}}});
        s.push_back(
            {Shape::Polygon,
             pine,
             {{base.x, base.y - 36 * k}, {base.x + 26 * k, base.y + 4}, {base.x - 26 * k, base.y + 4}}});
        s.push_back({Shape::Polygon,
                     pine,
                     {{base.x, base.y - 70 * k},
                      {base.x + 20 * k, base.y - 26 * k},
                      {base.x - 20 * k, base.y - 26 * k}}});
    }
    // The crowd, the nearest skier largest: skis, body, head.
    const std::array<Colour, 3> suits{Colour{0.93f, 0.22f, 0.27f}, Colour{0.99f, 0.76f, 0.12f},
                                      Colour{0.62f, 0.27f, 0.85f}};
    const std::array<Point, 3> feet{Point{128, 214}, Point{92, 186}, Point{166, 182}};
    const std::array<float, 3> scale{1.0f, 0.72f, 0.72f};
    for (int i = 2; i >= 0; --i)
    {
        const Point f = feet[static_cast<size_t>(i)];
        const float k = scale[static_cast<size_t>(i)];
        const Colour suit = suits[static_cast<size_t>(i)];
        s.push_back({Shape::Capsule,
                     Colour{0.15f, 0.18f, 0.24f},
                     {{f.x - 22 * k, f.y - 4 * k}, {f.x + 22 * k, f.y + 4 * k}},
                     3.5f * k});
        s.push_back({Shape::Capsule, suit, {{f.x, f.y - 12 * k}, {f.x - 3 * k, f.y - 42 * k}}, 10 * k});
        s.push_back({Shape::Circle, Colour{0.98f, 0.82f, 0.68f}, {{f.x - 4 * k, f.y - 62 * k}}, 10 * k});
        s.push_back(
            {Shape::Capsule, suit, {{f.x - 12 * k, f.y - 68 * k}, {f.x + 4 * k, f.y - 72 * k}}, 5 * k});
    }
    return s;
}

float Cross(Point a, Point b, Point p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Covers(const Shape& s, Point p)
{
    switch (s.kind)
    {
        case Shape::Circle:
        {
            const float dx = p.x - s.points[0].x, dy = p.y - s.points[0].y;
            return dx * dx + dy * dy <= s.radius * s.radius;
        }
        case Shape::Capsule:
        {
            const Point a = s.points[0], b = s.points[1];
            const float vx = b.x - a.x, vy = b.y - a.y;
            const float t =
                std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            const float dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
            return dx * dx + dy * dy <= s.radius * s.radius;
        }
        case Shape::Polygon:
        {
            // Convex, either winding.
            bool pos = false, neg = false;
            for (size_t i = 0; i < s.points.size(); ++i)
            {
                const float c = Cross(s.points[i], s.points[(i + 1) % s.points.size()], p);
                pos |= c > 0;
                neg |= c < 0;
            }
            return !(pos && neg);
        }
    }
    return false;
}

bool InsideBackground(Point p)
{
    const float cx = std::clamp(p.x, kCorner, kCanvas - kCorner);
    const float cy = std::clamp(p.y, kCorner, kCanvas - kCorner);
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= kCorner * kCorner;
}

Colour Mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::string Hex(Colour c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

}  // namespace

std::vector<std::uint8_t> IconArt::Pixels(int size)
{
    if (size < 1 || size > kMaxSize)
        return {};
    constexpr int kSamples = 4;  // per axis: 16 samples a pixel smooth the edges
    const std::vector<Shape> shapes = Scene();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                {
                    const Point p{(x + (sx + 0.5f) / kSamples) * kCanvas / size,
                                  (y + (sy + 0.5f) / kSamples) * kCanvas / size};
                    if (!InsideBackground(p))
                        continue;
                    Colour c = Mix(kSkyTop, kSkyBottom, p.y / kCanvas);
                    for (const Shape& s : shapes)
                        if (Covers(s, p))
                            c = s.colour;
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            std::uint8_t* px =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            const float n = kSamples * kSamples;
            // Straight alpha: the colour is the mean of the covered samples.
            px[0] = static_cast<std::uint8_t>(a > 0 ? std::lround(255 * r / a) : 0);
            px[1] = static_cast<std::uint8_t>(a > 0 ? std::lround(255 * g / a) : 0);
            px[2] = static_cast<std::uint8_t>(a > 0 ? std::lround(255 * b / a) : 0);
            px[3] = static_cast<std::uint8_t>(std::lround(255 * a / n));
        }
    return pixels;
}

std::string IconArt::Svg()
{
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <defs>\n    <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << Hex(kSkyTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << Hex(kSkyBottom) << "\"/>\n    </linearGradient>\n"
        << "    <clipPath id=\"tile\"><rect width=\"256\" height=\"256\" rx=\"" << kCorner
        << "\"/></clipPath>\n"
        << "  </defs>\n  <g clip-path=\"url(#tile)\">\n"
        << "    <rect width=\"256\" height=\"256\" fill=\"url(#sky)\"/>\n";
    for (const Shape& s : Scene())
    {
        const std::string fill = Hex(s.colour);
        if (s.kind == Shape::Circle)
            out << "    <circle cx=\"" << s.points[0].x << "\" cy=\"" << s.points[0].y << "\" r=\""
                << s.radius << "\" fill=\"" << fill << "\"/>\n";
        else if (s.kind == Shape::Capsule)
            out << "    <line x1=\"" << s.points[0].x << "\" y1=\"" << s.points[0].y << "\" x2=\""
                << s.points[1].x << "\" y2=\"" << s.points[1].y << "\" stroke=\"" << fill
                << "\" stroke-width=\"" << 2 * s.radius << "\" stroke-linecap=\"round\"/>\n";
        else
        {
            out << "    <polygon points=\"";
            for (size_t i = 0; i < s.points.size(); ++i)
                out << (i ? " " : "") << s.points[i].x << "," << s.points[i].y;
            out << "\" fill=\"" << fill << "\"/>\n";
        }
    }
    out << "  </g>\n</svg>\n";
    return out.str();
}
