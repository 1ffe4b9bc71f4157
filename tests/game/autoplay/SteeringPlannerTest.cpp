#include "game/autoplay/SteeringPlanner.h"
#include "game/course/GateTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using Kind = CourseFeature::Kind;

CourseFeature Tree(float x, float z)
{
    CourseFeature f;
    f.kind = Kind::Tree;
    f.x = x;
    f.z = z;
    f.halfWidth = 0.25f;
    f.halfDepth = 1.5f;
    return f;
}

CourseFeature Gate(float x, float z, GrowthPlatformType type, int n)
{
    CourseFeature f;
    f.kind = Kind::Gate;
    f.x = x;
    f.z = z;
    f.halfWidth = 1.5f;
    f.halfDepth = 0.25f;
    f.gateType = type;
    f.value = n;
    return f;
}

CourseFeature Waiting(float x, float z)
{
    CourseFeature f;
    f.kind = Kind::Rescue;
    f.x = x;
    f.z = z;
    f.halfWidth = 0.25f;
    f.halfDepth = 0.25f;
    return f;
}

CourseFeature Ramp(float x, float z)
{
    CourseFeature f;
    f.kind = Kind::Ramp;
    f.x = x;
    f.z = z;
    f.halfWidth = 1.25f;
    f.halfDepth = 1.5f;
    return f;
}

CourseFeature Block(float x, float z, float halfWidth, int value)
{
    CourseFeature f;
    f.kind = Kind::Bonus;
    f.x = x;
    f.z = z;
    f.halfWidth = halfWidth;
    f.halfDepth = 0.5f;
    f.value = value;
    return f;
}

// A crowd in one row across, `count` skiers `spacing` apart, centred on x at z 0.
SteeringPlanner::Crowd Row(int count, float x = 0.0f, float spacing = 0.5f)
{
    SteeringPlanner::Crowd crowd;
    crowd.reference = {x, 0.0f};
    for (int i = 0; i < count; ++i)
        crowd.offsets.push_back({(float(i) - 0.5f * float(count - 1)) * spacing, 0.0f});
    crowd.speed = 13.0f;
    return crowd;
}

class SteeringPlannerTest : public ::testing::Test
{
protected:
    float Plan(const SteeringPlanner::Crowd& crowd, std::vector<CourseFeature> features, bool finish = false)
    {
        std::sort(features.begin(), features.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
        m_crowd = crowd;
        return m_planner.Plan(crowd, features, finish);
    }
    // Where the line puts the crowd's middle when its front is at `z`.
    float LineAt(float z) const
    {
        const float depth = m_planner.GetSettings().sliceDepth;
        const size_t s = static_cast<size_t>(std::lround((z - m_crowd.reference.y) / depth));
        return m_planner.Line().at(std::min(s, m_planner.Line().size() - 1));
    }

    SteeringPlanner m_planner;
    SteeringPlanner::Crowd m_crowd;
};

TEST_F(SteeringPlannerTest, ALoneSkierGoesRoundATrunkAndAnOpenSlopeGoesStraight)
{
    EXPECT_FLOAT_EQ(Plan(Row(1), {}), 0.0f);
    for (float x : {-0.5f, 0.0f, 0.4f})
    {
        Plan(Row(1), {Tree(x, 12.0f)});
        for (float z = 11.0f; z <= 13.0f; z += 0.5f)
            EXPECT_GE(std::abs(LineAt(z) - x), 0.7f) << "trunk at " << x << ", z " << z;
    }
}

TEST_F(SteeringPlannerTest, ATreeWallIsPassedThroughItsGap)
{
    std::vector<CourseFeature> wall;
    for (float x = -4.5f; x <= 4.51f; x += 0.75f)
        if (std::abs(x - 2.25f) > 1.0f)
            wall.push_back(Tree(x, 14.0f));
    Plan(Row(3), wall);
    EXPECT_NEAR(LineAt(14.0f), 2.25f, 0.3f);
}

TEST_F(SteeringPlannerTest, GatesAreChosenByWhatTheyDoToThisCrowd)
{
    using T = GrowthPlatformType;
    struct Case
    {
        const char* what;
        int crowd;
        std::vector<CourseFeature> gates;
        float gateX;
    };
    const Case cases[] = {
        {"a plus gate beats the empty slope", 2, {Gate(-2.5f, 10.0f, T::ADD, 4)}, -2.5f},
        {"times three beats plus two",
         2,
         {Gate(-2.5f, 10.0f, T::ADD, 2), Gate(2.5f, 10.0f, T::MULTIPLE, 3)},
         2.5f},
        {"times two beats plus three for four skiers",
         4,
         {Gate(-2.5f, 10.0f, T::ADD, 3), Gate(2.5f, 10.0f, T::MULTIPLE, 2)},
         2.5f},
        {"plus three beats times two for one skier",
         1,
         {Gate(-2.5f, 10.0f, T::ADD, 3), Gate(2.5f, 10.0f, T::MULTIPLE, 2)},
         -2.5f},
    };
    for (const Case& c : cases)
    {
        Plan(Row(c.crowd), c.gates);
        // Every skier of the row passes inside the chosen gate.
        const float crowdHalf = 0.25f * float(c.crowd - 1);
        EXPECT_LE(std::abs(LineAt(10.0f) - c.gateX) + crowdHalf, 1.5f + 0.25f) << c.what;
    }

    // A minus gate that would take the whole crowd is left aside, even when it blocks the middle.
    Plan(Row(4), {Gate(0.0f, 10.0f, T::SUB, 10)});
    EXPECT_GE(std::abs(LineAt(10.0f)), 1.5f + 0.25f + 0.75f + 0.25f);
}

TEST_F(SteeringPlannerTest, AWaitingSkierIsPickedUpAndTheBanksAreKeptClear)
{
    Plan(Row(1), {Waiting(2.0f, 9.0f)});
    EXPECT_NEAR(LineAt(9.0f), 2.0f, 0.3f);

    // A wide crowd against the right bank comes back in at once and stays in.
    Plan(Row(5, 3.5f), {});
    const float halfWidth = 1.0f;
    for (float z = 2.0f; z < 30.0f; z += 1.0f)
        EXPECT_LE(LineAt(z) + halfWidth, m_planner.GetSettings().bankX) << z;
}

TEST_F(SteeringPlannerTest, ARampCarriesTheCrowdOverAWallWithNoGap)
{
    std::vector<CourseFeature> course = {Ramp(-2.0f, 6.0f)};
    for (float x = -4.5f; x <= 4.51f; x += 0.5f) course.push_back(Tree(x, 15.0f));
    Plan(Row(2), course);
    float nearest = 100.0f;
    for (float z = 4.5f; z <= 7.5f; z += 0.5f) nearest = std::min(nearest, std::abs(LineAt(z) - -2.0f));
    EXPECT_LE(nearest, 1.25f) << "the line runs onto the ramp";
    EXPECT_GT(m_planner.LineCost(), -100.0f);
    EXPECT_LT(m_planner.LineCost(), 50.0f) << "and loses nobody at the wall";
}

TEST_F(SteeringPlannerTest, BehindTheFinishTheCrowdHeadsForTheBestBlock)
{
    // A small block in the middle first, then the wide last block: the line goes round the small one.
    Plan(Row(3), {Block(0.0f, 6.0f, 1.6f, 100), Block(0.0f, 18.0f, 4.2f, 1400)}, true);
    EXPECT_GE(std::abs(LineAt(6.0f)), 1.6f + 0.25f + 0.5f);
    EXPECT_LE(std::abs(LineAt(18.0f)) + 0.5f, 4.2f);
}

}  // namespace
