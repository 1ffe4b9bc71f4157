#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/objects/GrowthPlatform.h"
#include "game/objects/PoolReserve.h"
#include "tests/game/crowd/CrowdWorld.h"

#include <fmt/format.h>

#include <vector>

namespace SnowTest
{
namespace
{
struct GateAt
{
    int type;
    int num;
    float x;
    float z;
};

struct Case
{
    const char* what;
    int crowd;
    std::vector<GateAt> gates;
    std::vector<float> waitingAt;
    float fromZ;
    int skiers;
    int largestCrowd;
};

class PoolReserveTest : public CrowdWorld
{
};

TEST_F(PoolReserveTest, TheCourseAheadAsksForWhatItsGatesCanMakeOfTheCrowdAndItsWaitingSkiers)
{
    const Case cases[] = {
        {"no gate", 10, {}, {}, -100.0f, 0, 10},
        {"one skier a gate in a row: its most multiplying one", 10, {{0, 3, -2.0f, 20.0f}, {0, 2, 2.0f, 20.4f}}, {},
         -100.0f, 20, 30},
        {"rows one after the other", 10, {{0, 2, 0.0f, 20.0f}, {1, 4, 0.0f, 40.0f}}, {}, -100.0f, 14, 24},
        {"a counting-down gate gives no more than its number", 3, {{1, 8, 0.0f, 20.0f}}, {}, -100.0f, 3, 6},
        {"a taking gate gives nothing", 10, {{2, 5, 0.0f, 20.0f}}, {}, -100.0f, 0, 10},
        {"gates behind are passed", 10, {{0, 3, 0.0f, 5.0f}, {0, 2, 0.0f, 30.0f}}, {}, 10.0f, 10, 20},
        {"waiting skiers join before the gates", 10, {{0, 2, 0.0f, 40.0f}}, {30.0f, 35.0f}, -100.0f, 12, 24},
        {"no more than twice the crowd and its waiting skiers", 10, {{0, 5, 0.0f, 20.0f}, {0, 5, 0.0f, 40.0f}}, {},
         -100.0f, 20, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
        pools.RecoverAllPools();
        for (const GateAt& g : c.gates)
            Place<GrowthPlatform>(Consts::Resource::GrowthPlatform, {g.x, 0.0f, g.z})
                ->Init(fmt::format(R"({{"Type":{0},"Num":{1}}})", g.type, g.num));
        for (float z : c.waitingAt) AddRescue({0.0f, 0.0f, z});
        const PoolReserve::Demand d = PoolReserve::Ahead(c.crowd, c.fromZ);
        EXPECT_EQ(d.skiers, c.skiers);
        EXPECT_EQ(d.crowd, c.largestCrowd);
    }
}

// What the build reserves is free in the pools before play, so the gates' first skiers are no new objects.
TEST_F(PoolReserveTest, MakingTheDemandLeavesItFreeInThePools)
{
    auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    Place<GrowthPlatform>(Consts::Resource::GrowthPlatform, {0.0f, 0.0f, 20.0f})->Init(R"({"Type":0,"Num":3})");
    PoolReserve::Make(4, -100.0f);
    const size_t skiers = pools.GetAllObjs(Consts::Resource::Human).size();
    for (int i = 0; i < 8; ++i) pools.GetObject(Consts::Resource::Human);
    EXPECT_EQ(pools.GetAllObjs(Consts::Resource::Human).size(), skiers);
    for (std::string_view effect : {Consts::Resource::LandingEffect, Consts::Resource::HumanDisappearEffect})
    {
        const size_t made = pools.GetAllObjs(effect).size();
        for (int i = 0; i < 12; ++i) pools.GetObject(effect);
        EXPECT_EQ(pools.GetAllObjs(effect).size(), made) << effect;
    }
}
}  // namespace
}  // namespace SnowTest
