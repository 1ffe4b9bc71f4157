#include "game/ui/HUD.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// The coin corner holds five characters whatever the saved game holds.
TEST(HUD, LargeCoinCountsAreShortenedToFitTheCorner)
{
    const struct
    {
        int count;
        const char* shown;
    } cases[] = {{0, "0"},          {999, "999"},      {9999, "9999"},   {10000, "10K"},
                 {12345, "12.3K"},  {12350, "12.4K"},  {99949, "99.9K"}, {99950, "100K"},
                 {123456, "123K"},  {999499, "999K"},  {999500, "1M"},   {2097150, "2.1M"},
                 {20971500, "21M"}, {999999999, "1B"}, {INT_MAX, "2.1B"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(HUD::ShortCount(c.count), c.shown) << c.count;
        EXPECT_LE(HUD::ShortCount(c.count).size(), 5u) << c.count;
    }
}
}  // namespace
