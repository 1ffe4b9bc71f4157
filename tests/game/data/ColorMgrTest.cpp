#include "game/data/ColorMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(ColorMgr, AnIndexOutsideAListFallsBackToItsFirstColour)
{
    const Snow::Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, shadow{0.2f, 0.2f, 0.2f, 1};
    ColorMgr colors;
    colors.TreeColors = {a, b, c};
    colors.TreeShadowColors = {shadow};
    EXPECT_EQ(colors.GetTreeColor(2), c);
    EXPECT_EQ(colors.GetTreeShadowColor(2), shadow);
    for (int idx : {-1, 3, 99}) EXPECT_EQ(colors.GetTreeColor(idx), a) << idx;
    EXPECT_EQ(ColorMgr::GetColor(0, {}), Snow::Color::White());
}

}  // namespace
