#include "packaging/icon/IconArt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
struct Pixel
{
    int r, g, b, a;
};

Pixel At(const std::vector<std::uint8_t>& rgba, int size, int x, int y)
{
    const std::uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}
}  // namespace

// What a window manager is handed: RGBA rows from the top, so the sky is blue and up, the snow white and
// down, and the tile's round corners see through.
TEST(IconArt, TheWindowsIconIsTheTileWithTheSkyOnTopInRgbaOrder)
{
    constexpr int n = 64;
    const std::vector<std::uint8_t> icon = IconArt::Pixels(n);
    ASSERT_EQ(icon.size(), static_cast<size_t>(n * n * 4));

    const Pixel sky = At(icon, n, n / 2, 2);
    EXPECT_EQ(sky.a, 255);
    EXPECT_GT(sky.b, sky.r + 80) << "blue in the third channel";
    const Pixel snow = At(icon, n, n / 2, n - 3);
    EXPECT_EQ(snow.a, 255);
    EXPECT_GT(snow.r, 230);
    EXPECT_GT(snow.b, 240);
    for (const auto& [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
        EXPECT_EQ(At(icon, n, x, y).a, 0) << "corner " << x << "," << y;
    // The nearest skier's red suit, in the middle of the lower half.
    const Pixel suit = At(icon, n, n / 2, 46);
    EXPECT_GT(suit.r, 180);
    EXPECT_LT(suit.g, 110);
}

// The window's 64 px icon and the packaged 256 px one are one drawing: a 4 x 4 block of the large one
// averages to the pixel of the small one.
TEST(IconArt, EverySizeIsTheSameDrawing)
{
    const std::vector<std::uint8_t> small = IconArt::Pixels(64);
    const std::vector<std::uint8_t> large = IconArt::Pixels(256);
    long diff = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            int sum[4] = {};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                {
                    const Pixel p = At(large, 256, x * 4 + i, y * 4 + j);
                    // Colours weighed by their cover, as the eye sees straight alpha.
                    sum[0] += p.r * p.a / 255, sum[1] += p.g * p.a / 255, sum[2] += p.b * p.a / 255,
                        sum[3] += p.a;
                }
            const Pixel s = At(small, 64, x, y);
            diff += std::abs(sum[0] / 16 - s.r * s.a / 255) + std::abs(sum[1] / 16 - s.g * s.a / 255) +
                    std::abs(sum[2] / 16 - s.b * s.a / 255) + std::abs(sum[3] / 16 - s.a);
        }
    EXPECT_LT(static_cast<double>(diff) / (64 * 64 * 4), 3.0) << "mean difference per channel";
}

TEST(IconArt, ASizeOutOfItsLimitsDrawsNothing)
{
    for (int size : {0, -5, IconArt::kMaxSize + 1}) EXPECT_TRUE(IconArt::Pixels(size).empty()) << size;
    EXPECT_EQ(IconArt::Pixels(1).size(), 4u);
}
