#include "engine/scene/Resources.h"
#include "tests/game/patterns/PatternRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace
{

using namespace PatternRules;

constexpr int kPatternCount = 28;

bool IsStretch(int number)
{
    return number > 10;
}

struct Loaded
{
    Pattern pattern;
    std::vector<std::string> problems;
};

Loaded Load(int number)
{
    Loaded loaded;
    const auto text = Snow::Resources::LoadText("MapPattern/Pattern" + std::to_string(number));
    if (!text)
        loaded.problems.push_back("cannot be loaded from " + Snow::Resources::AssetsDir());
    else
        loaded.pattern = Decode(*text, loaded.problems);
    return loaded;
}

std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems) text += "\n  " + problem;
    return text;
}

// What a player meets in a pattern: "trees", "skiers", "ramps", "animals" and the gates "+", "x", "-".
std::set<std::string> Mechanics(const Pattern& pattern)
{
    std::set<std::string> found;
    for (const Unit& unit : pattern.units)
    {
        if (unit.name == "TreeRoot")
            found.insert("trees");
        else if (unit.name == "Human")
            found.insert("skiers");
        else if (unit.name == "Slope")
            found.insert("ramps");
        else if (unit.name == "Animal")
            found.insert("animals");
        else if (unit.name == "GrowthPlatform")
            for (const auto& [text, sign] :
                 {std::pair{"\"Type\":0", "x"}, {"\"Type\":1", "+"}, {"\"Type\":2", "-"}})
                if (unit.packData.find(text) != std::string::npos)
                    found.insert(sign);
    }
    return found;
}

class StoredPattern : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_loaded = Load(GetParam());
        ASSERT_TRUE(m_loaded.problems.empty()) << "Pattern" << GetParam() << Joined(m_loaded.problems);
    }

    void ExpectNone(const std::vector<std::string>& problems) const
    {
        EXPECT_TRUE(problems.empty()) << "Pattern" << GetParam() << Joined(problems);
    }

    const Pattern& pattern() const { return m_loaded.pattern; }

    Loaded m_loaded;
};

TEST_P(StoredPattern, EndsOnceAtALengthOfItsBand)
{
    // Whole courses for the first ten levels, stretches for the chained courses above them.
    if (IsStretch(GetParam()))
        ExpectNone(CheckEnd(pattern(), 40.0f, 90.0f));
    else
        ExpectNone(CheckEnd(pattern(), 150.0f, 300.0f));
}

TEST_P(StoredPattern, HoldsOnlyKnownObjectsWithPayloadsOfTheirKind)
{
    ExpectNone(CheckPayloads(pattern()));
}

TEST_P(StoredPattern, KeepsItsObjectsOnTheSlopeAndApart)
{
    ExpectNone(CheckPlacement(pattern()));
}

TEST_P(StoredPattern, LeavesALaneThreeWideThatCanBeSteered)
{
    ExpectNone(CheckLane(pattern(), IsStretch(GetParam())));
}

TEST_P(StoredPattern, LetsALoneSkierThroughUnnoticedByAnimals)
{
    ExpectNone(CheckLoneSkier(pattern(), IsStretch(GetParam())));
}

TEST_P(StoredPattern, OffersMinusGatesOnlyAsChoicesAndKeepsPrizesOutOfRampFlights)
{
    ExpectNone(CheckGatesAndRamps(pattern()));
}

INSTANTIATE_TEST_SUITE_P(AllPatterns, StoredPattern, ::testing::Range(1, kPatternCount + 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Pattern" + std::to_string(info.param); });

TEST(StoredPatterns, TheFirstTenLevelsBringInOneMechanicAtATime)
{
    struct Level
    {
        int number;
        std::set<std::string> allowed;
        std::set<std::string> required;
    };
    const std::set<std::string> all = {"trees", "skiers", "+", "x", "ramps", "-", "animals"};
    const Level levels[] = {
        {1, {"trees", "skiers"}, {"trees", "skiers"}},
        {2, {"trees", "skiers"}, {"trees", "skiers"}},
        {3, {"trees", "skiers", "+"}, {"+"}},
        {4, {"trees", "skiers", "+", "x"}, {"x"}},
        {5, {"trees", "skiers", "+", "x", "ramps"}, {"ramps"}},
        {6, {"trees", "skiers", "+", "x", "ramps", "-"}, {"-"}},
        {7, all, {"animals"}},
        {8, all, all},
        {9, all, all},
        {10, all, all},
    };
    for (const Level& level : levels)
    {
        const Loaded loaded = Load(level.number);
        ASSERT_TRUE(loaded.problems.empty()) << Joined(loaded.problems);
        const std::set<std::string> found = Mechanics(loaded.pattern);
        for (const std::string& mechanic : found)
            EXPECT_TRUE(level.allowed.count(mechanic))
                << "level " << level.number << " already has " << mechanic;
        for (const std::string& mechanic : level.required)
            EXPECT_TRUE(found.count(mechanic)) << "level " << level.number << " lacks " << mechanic;
    }
}

TEST(StoredPatterns, TheFirstLevelOpensWithASkierCallingForHelpInTheLine)
{
    const Loaded loaded = Load(1);
    ASSERT_TRUE(loaded.problems.empty()) << Joined(loaded.problems);
    std::vector<Unit> units = loaded.pattern.units;
    std::sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.z < b.z; });
    ASSERT_FALSE(units.empty());
    const Unit& first = units.front();
    EXPECT_EQ(first.name, "Human");
    EXPECT_EQ(first.packData, "{\"ShowHelp\":true}");
    EXPECT_EQ(first.x, 0.0f) << "the crowd starts on the centre line and should meet it without steering";
    EXPECT_LE(first.z, 20.0f);
}

// Level 1 teaches steering: a crowd that runs straight down the middle stays whole but meets almost no
// waiting skier; the others wait off the line in groups, on the player's left (world +x, the camera looks
// back up the slope) first and then on the right, by turns.
TEST(StoredPatterns, TheFirstLevelRewardsSteeringLeftThenRight)
{
    const Loaded loaded = Load(1);
    ASSERT_TRUE(loaded.problems.empty()) << Joined(loaded.problems);
    std::vector<Unit> units = loaded.pattern.units;
    std::sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.z < b.z; });
    // A straight crowd of a few skiers reaches this far either side of the centre line.
    constexpr float kStraightReach = 0.9f;
    int onTheLine = 0;
    int offTheLine = 0;
    std::vector<int> sides;
    for (const Unit& unit : units)
    {
        if (unit.name == "TreeRoot")
        {
            EXPECT_GT(std::abs(unit.x), kStraightReach) << "a trunk on the centre line at z " << unit.z;
        }
        if (unit.name != "Human")
            continue;
        if (std::abs(unit.x) <= kStraightReach)
        {
            ++onTheLine;
            continue;
        }
        ++offTheLine;
        const int side = unit.x > 0.0f ? 1 : -1;
        if (sides.empty() || sides.back() != side)
            sides.push_back(side);
    }
    EXPECT_LE(onTheLine, 1) << "running straight gathers more than a few";
    EXPECT_GE(offTheLine, 10);
    ASSERT_GE(sides.size(), 4u) << "the waiting groups do not change sides";
    EXPECT_EQ(sides.front(), 1) << "the first group waits on the player's left";
}

}  // namespace
