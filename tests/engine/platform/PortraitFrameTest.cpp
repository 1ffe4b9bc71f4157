#include "engine/platform/PortraitFrame.h"

#include <gtest/gtest.h>

using namespace Snow;

TEST(PortraitFrame, AWideWindowShowsACentredFullHeightFrameAndATallOneIsFilled)
{
    const struct
    {
        int w, h;
        Rect frame;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},     // the reference aspect fills exactly
        {1080, 1920, {0, 0, 1080, 1920}},
        {960, 540, {328, 0, 304, 540}},   // landscape: 540 x 9 / 16 = 303.75, rounded
        {1000, 1000, {218, 0, 563, 1000}},
        {541, 960, {0, 0, 540, 960}},     // a pixel wider: the frame keeps 9 : 16
        {540, 1200, {0, 0, 540, 1200}},   // taller than 9 : 16: filled, the game shows more snow
        {300, 2000, {0, 0, 300, 2000}},
        {0, 0, {0, 0, 1, 1}},             // a minimised window still has a pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortraitFrame::Fit(c.w, c.h), c.frame) << c.w << " x " << c.h;
}

TEST(PortraitFrame, WindowPixelsMapToTheFramesOwn)
{
    const Rect frame = PortraitFrame::Fit(960, 540);
    EXPECT_EQ(PortraitFrame::ToFrame(frame, {328, 0}), Vector2(0, 0));
    EXPECT_EQ(PortraitFrame::ToFrame(frame, {480, 270}), Vector2(152, 270));
    // Over a bar: outside the frame, not clamped, so a drag keeps its length.
    EXPECT_EQ(PortraitFrame::ToFrame(frame, {900, 100}), Vector2(572, 100));
    EXPECT_EQ(PortraitFrame::ToFrame(frame, {10, 100}), Vector2(-318, 100));
}
