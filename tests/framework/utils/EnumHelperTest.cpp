/*
 * Checks that an enum helper lists an enum's values in ascending numeric order and turns names
 * back into values. One test enum counts up from zero; the other has gaps and a negative value,
 * and a traits specialization supplies its values. Each has a ToString overload that returns an
 * empty view for a number without a name.
 */
#include "framework/utils/EnumHelper.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace
{
enum class Weather
{
    Sunny,
    Snowy,
    Foggy,
};

std::string_view ToString(Weather w)
{
    static constexpr std::array<std::string_view, 3> names{"Sunny", "Snowy", "Foggy"};
    const auto i = static_cast<size_t>(w);
    return i < names.size() ? names[i] : std::string_view{};
}

enum class Sparse
{
    High = 10,
    Low = -2,
    Mid = 3,
};

std::string_view ToString(Sparse s)
{
    switch (s)
    {
        case Sparse::High:
            return "High";
        case Sparse::Low:
            return "Low";
        case Sparse::Mid:
            return "Mid";
    }
    return {};
}
}  // namespace

// Gives the values in declaration order, 10, -2, 3, so the -2, 3, 10 expected from ToList shows
// that the helper sorts them.
template <>
struct EnumHelperTraits<Sparse>
{
    static std::vector<Sparse> Values() { return {Sparse::High, Sparse::Low, Sparse::Mid}; }
};

TEST(EnumHelper, ListsEveryValueInAscendingOrder)
{
    EXPECT_EQ(EnumHelper<Weather>::ToList(),
              (std::vector<Weather>{Weather::Sunny, Weather::Snowy, Weather::Foggy}));
    EXPECT_EQ(EnumHelper<Sparse>::ToList(), (std::vector<Sparse>{Sparse::Low, Sparse::Mid, Sparse::High}));
    EXPECT_EQ(EnumHelper<Weather>::ToEnumerable().size(), 3u);
}

TEST(EnumHelper, ParsesNamesIgnoringCaseAndThrowsForOtherText)
{
    EXPECT_EQ(EnumHelper<Weather>::ToEnum("snowy"), Weather::Snowy);
    EXPECT_EQ(EnumHelper<Weather>::ToEnum("FOGGY"), Weather::Foggy);
    EXPECT_EQ(EnumHelper<Sparse>::ToEnum("low"), Sparse::Low);
    // Only letter case is forgiven: a trailing space or a number in place of a name throws as an
    // unknown name does.
    for (const char* bad : {"", "Rainy", "Snowy ", "1"})
        EXPECT_THROW(EnumHelper<Weather>::ToEnum(bad), std::invalid_argument) << bad;
    try
    {
        EnumHelper<Weather>::ToEnum("Rainy");
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "\"Rainy\" names no value of Weather");
    }
}
