#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "game/base/PayloadJson.h"
#include "game/objects/GrowthPlatform.h"
#include "tests/game/crowd/CrowdWorld.h"

#include <cmath>
#include <ostream>
#include <tuple>

namespace SnowTest
{
namespace
{
class GrowthPlatformTest : public CrowdWorld
{
protected:
    /// The leader and `n - 1` more in rows of five, 0.5 apart, just behind z = 0.
    std::vector<Avatar*> Crowd(int n, bool column = false)
    {
        if (column)
        {
            // Single file, so that no two avatars leave a gate in the same physics step.
            std::vector<Avatar*> line{LeaderAt({0.0f, 0.0f, 0.0f})};
            for (int i = 1; i < n; ++i)
                line.push_back(AddCrowdAvatar(
                    {0.2f * static_cast<float>(i % 3) - 0.2f, 0.0f, -0.6f * static_cast<float>(i)}));
            return line;
        }
        std::vector<Avatar*> crowd{LeaderAt({0.0f, 0.0f, 0.0f})};
        for (int i = 1; i < n; ++i)
            crowd.push_back(AddCrowdAvatar(
                {-1.0f + 0.5f * static_cast<float>(i % 5), 0.0f, -0.5f * static_cast<float>(i / 5)}));
        return crowd;
    }

    GrowthPlatform* Gate(const std::string& payload, float z = 5.0f)
    {
        auto* gate = Place<GrowthPlatform>(Consts::Resource::GrowthPlatform, {0.0f, 0.0f, z});
        gate->Init(payload);
        return gate;
    }
};

TEST_F(GrowthPlatformTest, TenThroughTimesThreeBecomeThirty)
{
    StartPlay();
    const std::vector<Avatar*> crowd = Crowd(10);
    GrowthPlatform* gate = Gate(R"({"Type":0,"Num":3})");
    EXPECT_EQ(gate->m_growthTxt->Text(), "x3");
    RunSeconds(1.2f);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 30);
    EXPECT_EQ(gate->m_growthTxt->Text(), "x3");
    EXPECT_EQ(gate->CurrentNum(), 3);
    // Each newcomer stands on the ground one right-step beside an avatar that passed, half a unit ahead.
    Avatar* spawned = m_ctrl->Avatars()[10];
    EXPECT_FLOAT_EQ(spawned->GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(spawned->Model()->m_saveEffect->ActiveSelf());
}

TEST_F(GrowthPlatformTest, TenThroughPlusFourBecomeFourteenAndTheLabelCountsDown)
{
    StartPlay();
    Crowd(10, true);
    GrowthPlatform* gate = Gate(R"({"Type":1,"Num":4})");
    std::vector<std::string> labels{gate->m_growthTxt->Text()};
    for (int f = 0; f < 80; ++f)
    {
        RunFrames(1);
        if (gate->m_growthTxt->Text() != labels.back())
            labels.push_back(gate->m_growthTxt->Text());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"+4", "+3", "+2", "+1", "+0"}));
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 14);
    EXPECT_EQ(gate->PackData(), R"({"Type":1,"Num":4})") << "the configured number, not the live one";

    const Snow::Vector3 rest = gate->m_modelRoot->LocalScale();
    gate->OnTriggerEnter(*Leader()->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    RunFrames(3);
    EXPECT_EQ(gate->m_modelRoot->LocalScale(), rest) << "a spent gate no longer punches";
}

TEST_F(GrowthPlatformTest, ThreeThroughMinusFiveFailTheRun)
{
    StartPlay();
    const std::vector<Avatar*> crowd = Crowd(3);
    GrowthPlatform* gate = Gate(R"({"Type":2,"Num":5})");
    EventCounter events;
    RunSeconds(1.0f);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 0);
    EXPECT_EQ(gate->CurrentNum(), 2);
    EXPECT_EQ(gate->m_growthTxt->Text(), "-2");
    EXPECT_EQ(m_mgr->State(), GameState::Failed);
    EXPECT_EQ(events.leaves, 3);
    for (Avatar* a : crowd) EXPECT_FALSE(a->GetSceneObject().ActiveSelf()) << "used up: back in the pool";
    EXPECT_EQ(InUse(Consts::Resource::HumanDisappearEffect), 3);
    RunSeconds(1.0f);
    EXPECT_EQ(InUse(Consts::Resource::HumanDisappearEffect), 0) << "effects switch themselves off";
}

TEST_F(GrowthPlatformTest, ASubtractingGateThatTakesTheLastAvatarAfterTheFinishEndsTheLevel)
{
    m_mgr->ChangeState(GameState::Finish);
    Crowd(2);
    Gate(R"({"Type":2,"Num":5})");
    RunSeconds(1.0f);
    EXPECT_EQ(m_mgr->State(), GameState::BonusFinish);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 0);
}

TEST_F(GrowthPlatformTest, NewcomersStandHalfAUnitAheadBesideThePasserOnTheGround)
{
    Avatar* passer = LeaderAt({2.0f, 3.0f, 50.0f});
    GrowthPlatform* gate = Gate(R"({"Type":0,"Num":9})", 80.0f);
    gate->OnTriggerExit(*passer->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    ASSERT_EQ(m_ctrl->GetAvatarCount(), 9);
    int left = 0;
    for (size_t i = 1; i < m_ctrl->Avatars().size(); ++i)
    {
        const Snow::Vector3 p = m_ctrl->Avatars()[i]->GetTransform().Position();
        EXPECT_NEAR(std::fabs(p.x - 2.0f), 1.0f, 1e-5f) << "one right-step to either side";
        EXPECT_FLOAT_EQ(p.y, 0.0f) << "on the ground whatever the passer's height";
        EXPECT_NEAR(p.z, 50.5f, 1e-5f);
        left += p.x < 2.0f ? 1 : 0;
    }
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 8) << "both sides are drawn";
}

TEST_F(GrowthPlatformTest, MultiplyingByOneOrZeroAddsNobody)
{
    struct Case
    {
        const char* payload;
        bool punches;
    };
    StartPlay();
    Avatar* a = Leader();
    Snow::Collider& body = *a->Model()->GetSceneObject().GetComponent<Snow::Collider>();
    for (const Case c : {Case{R"({"Type":0,"Num":1})", true}, Case{R"({"Type":0,"Num":0})", false}})
    {
        GrowthPlatform* gate = Gate(c.payload, 50.0f);
        gate->OnTriggerEnter(body);
        RunFrames(3);
        EXPECT_EQ(gate->m_modelRoot->LocalScale().x > 1.0f, c.punches) << c.payload;
        gate->OnTriggerExit(body);
        EXPECT_EQ(m_ctrl->GetAvatarCount(), 1) << c.payload;
    }
}

TEST_F(GrowthPlatformTest, WaitingSkiersAndUnsetGatesChangeNothing)
{
    StartPlay();
    Avatar* rescue = AddRescue({5.0f, 0.0f, 20.0f});
    Snow::Collider& body = *rescue->Model()->GetSceneObject().GetComponent<Snow::Collider>();
    GrowthPlatform* gate = Gate(R"({"Type":1,"Num":3})", 50.0f);
    gate->OnTriggerEnter(body);
    gate->OnTriggerExit(body);
    EXPECT_EQ(gate->CurrentNum(), 3);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 1);
}

TEST_F(GrowthPlatformTest, AGateOfAnUnknownTypeLetsTheCrowdThroughUnchanged)
{
    StartPlay();
    Crowd(10);
    GrowthPlatform* gate = Gate(R"({"Type":7,"Num":3})");
    RunSeconds(1.2f);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 10);
    EXPECT_EQ(gate->CurrentNum(), 3);
    EXPECT_EQ(gate->PackData(), R"({"Type":7,"Num":3})");
}

// A crowd of ten steered through the real input path and through a real gate: each original skier
// passes once, and what the gate makes of it must not depend on how hard the crowd is turned.
struct SteeredCase
{
    const char* payload;
    int crowdAfter;
};
void PrintTo(const SteeredCase& c, std::ostream* os)
{
    *os << c.payload;
}

class SteeredThroughAGate : public GrowthPlatformTest,
                            public ::testing::WithParamInterface<std::tuple<SteeredCase, float>>
{
};

TEST_P(SteeredThroughAGate, EveryKindGivesItsCountAtEverySteering)
{
    const auto [gateCase, steering] = GetParam();
    StartPlay();
    const float heading = steering * 50.0f * Snow::Mathf::Deg2Rad;
    const Snow::Vector3 ahead(std::sin(heading), 0.0f, std::cos(heading));
    // Single file along the heading the crowd is about to take, so all ten run one line through the gate.
    LeaderAt({0.0f, 0.0f, 0.0f});
    for (int i = 1; i < 10; ++i) AddCrowdAvatar(ahead * (-0.8f * static_cast<float>(i)));
    const float x0 = 540.0f;
    Hold(x0);
    RunFrames(1);
    Hold(x0 - steering * m_ctrl->ScreenHalfWidth());
    RunFrames(1);
    ASSERT_NEAR(m_ctrl->LastInputValue(), steering, 1e-4f);

    const Snow::Vector3 lead = Leader()->GetTransform().Position();
    const Snow::Vector3 at = lead + ahead * 3.0f;
    auto* gate = Place<GrowthPlatform>(Consts::Resource::GrowthPlatform, {at.x, 0.0f, at.z});
    gate->Init(gateCase.payload);
    RunSeconds(1.5f);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), gateCase.crowdAfter) << gateCase.payload << " at " << steering;
    Release();
}

INSTANTIATE_TEST_SUITE_P(GateKindsAndSteering, SteeredThroughAGate,
                         ::testing::Combine(::testing::Values(SteeredCase{R"({"Type":0,"Num":2})", 20},
                                                              SteeredCase{R"({"Type":0,"Num":3})", 30},
                                                              SteeredCase{R"({"Type":0,"Num":4})", 40},
                                                              SteeredCase{R"({"Type":1,"Num":4})", 14},
                                                              SteeredCase{R"({"Type":2,"Num":5})", 5}),
                                            ::testing::Values(-1.0f, -0.5f, 0.0f, 0.5f, 1.0f)));

}  // namespace
}  // namespace SnowTest
