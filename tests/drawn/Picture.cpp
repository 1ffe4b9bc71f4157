/*
 * Measures rectangles of captured frames so that tests can judge what was drawn without fixed
 * reference images. The share and mean measures first turn a float rectangle into whole pixels
 * with Clip, answer 0 if nothing is left, then walk it through At, which hides the flip between
 * bottom-left coordinates and rows stored top first. Colours are compared through Distance, which
 * leaves alpha out.
 */
#include "tests/drawn/Picture.h"

#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SnowTest
{

namespace
{
// Half-open pixel range: x1 and y1 lie one past the last column and row, so Count needs no +1.
struct Span
{
    int x0, y0, x1, y1;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Count() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

// Rounds outwards, so a partly covered pixel counts whole: x 10.4 with width 2.2 gives columns 10
// to 12. A rectangle wholly off the picture collapses to an empty span.
Span Clip(const Snow::Rect& r, int width, int height)
{
    Span s;
    s.x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, width);
    s.y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, height);
    s.x1 = std::clamp(static_cast<int>(std::ceil(r.x + r.width)), 0, width);
    s.y1 = std::clamp(static_cast<int>(std::ceil(r.y + r.height)), 0, height);
    return s;
}
}  // namespace

Snow::Color32 Picture::At(int x, int y) const
{
    x = std::clamp(x, 0, width - 1);
    // With height 960, y 0 reads row 959 and y 959 reads row 0. The picture must not be empty, as
    // the clamp would have no valid range.
    const int row = std::clamp(height - 1 - y, 0, height - 1);
    return pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

int Picture::Distance(const Snow::Color32& a, const Snow::Color32& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

int Picture::Brightness(const Snow::Color32& c)
{
    // The weights add up to 1000, so white stays exactly 255.
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

float Picture::ShareDifferent(const Picture& other, const Snow::Rect& rect, int threshold) const
{
    // Limited to the area both pictures share; beyond it At would repeat the smaller one's edge
    // pixels.
    const Span s = Clip(rect, std::min(width, other.width), std::min(height, other.height));
    if (s.Empty())
        return 0.0f;
    int differ = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) differ += Distance(At(x, y), other.At(x, y)) > threshold ? 1 : 0;
    return static_cast<float>(differ) / static_cast<float>(s.Count());
}

float Picture::ShareNear(const Snow::Color32& colour, const Snow::Rect& rect, int tolerance) const
{
    const Span s = Clip(rect, width, height);
    if (s.Empty())
        return 0.0f;
    int near = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) near += Distance(At(x, y), colour) <= tolerance ? 1 : 0;
    return static_cast<float>(near) / static_cast<float>(s.Count());
}

float Picture::MeanBrightness(const Snow::Rect& rect) const
{
    const Span s = Clip(rect, width, height);
    if (s.Empty())
        return 0.0f;
    long sum = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) sum += Brightness(At(x, y));
    return static_cast<float>(sum) / static_cast<float>(s.Count());
}

void Picture::ForEachDifferent(const Picture& other, int threshold,
                               const std::function<void(int, int)>& visit) const
{
    const int w = std::min(width, other.width);
    const int h = std::min(height, other.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Distance(At(x, y), other.At(x, y)) > threshold)
                visit(x, y);
}

void Picture::MaybeSave(const std::string& name) const
{
    const char* dir = std::getenv("SNOW_SHOT_DIR");
    if (!dir || !*dir || pixels.empty())
        return;
    Snow::PngWriter::Write(std::string(dir) + "/" + name + ".png", width, height, pixels, 3);
}

Snow::Rect Inset(const Snow::Rect& rect, float part)
{
    // A part of 0.5 leaves no size, and more turns it negative.
    return {rect.x + rect.width * part, rect.y + rect.height * part, rect.width * (1.0f - 2.0f * part),
            rect.height * (1.0f - 2.0f * part)};
}

bool Inside(const Snow::Rect& inner, const Snow::Rect& outer, float slack)
{
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

}  // namespace SnowTest
