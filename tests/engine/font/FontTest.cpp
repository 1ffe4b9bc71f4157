#include "engine/font/Font.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Snow::Font;
using Snow::Vector2;

TEST(Font, DecodesUtf8AndReplacesBrokenBytes)
{
    struct Case
    {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"x2", U"x2"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x8E\xBF", U"\U0001F3BF"},
        {"a\xC3", U"a\uFFFD"},
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases)
    {
        std::u32string out;
        for (size_t pos = 0; pos < c.text.size();) out.push_back(Font::NextCodepoint(c.text, pos));
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(Font, MeasuresLinesAndWidths)
{
    Font& font = Font::Shared();
    const Vector2 one = font.MeasureText("Level 1", 40.0f);
    const Vector2 two = font.MeasureText("Level 1\nLevel 1", 40.0f);
    EXPECT_GT(one.x, 40.0f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_NEAR(two.y, 2.0f * one.y, 1e-3f);
    EXPECT_NEAR(font.MeasureText("Level 1", 80.0f).x, 2.0f * one.x, 1e-3f);
    EXPECT_EQ(font.MeasureText("", 40.0f), Vector2(0.0f));
}

// Headless runs have no GPU, yet the font is there: a machine set up for the game measures real glyphs.
TEST(Font, IsThereWithoutAGpuAndMeasuresRealGlyphs)
{
    Font& font = Font::Shared();
    ASSERT_TRUE(font.Available());
    EXPECT_LT(font.MeasureText("iiii", 40.0f).x, font.MeasureText("WWWW", 40.0f).x);
    EXPECT_FLOAT_EQ(font.LineWidth("ab\ncdef", 48.0f), font.Advance(U'a') + font.Advance(U'b'));
}

}  // namespace
