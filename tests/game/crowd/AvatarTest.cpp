#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/PayloadJson.h"
#include "game/crowd/Trail.h"
#include "tests/game/crowd/CrowdWorld.h"

namespace SnowTest
{
namespace
{
using AvatarTest = CrowdWorld;

TEST_F(AvatarTest, AWaitingSkierShowsHelpAsItsPayloadSays)
{
    Avatar* quiet = AddRescue({1.0f, 0.0f, 5.0f}, R"({"ShowHelp":false})");
    EXPECT_FALSE(quiet->m_helpTxt->ActiveSelf());
    EXPECT_EQ(quiet->PackData(), R"({"ShowHelp":false})");
    EXPECT_TRUE(quiet->Model()->GetSceneObject().CompareTag(Consts::Tag::RescuePlayer));
    EXPECT_FALSE(quiet->m_skiBoard->ActiveSelf());
    EXPECT_EQ(quiet->m_anim->CurrentState(), "Idle");

    quiet->Init("");
    EXPECT_FALSE(quiet->m_helpTxt->ActiveSelf()) << "an empty payload keeps the last setting";
    EXPECT_THROW(quiet->Init("{not json"), PatternFormatError);

    Avatar* fresh = AddRescue({-1.0f, 0.0f, 5.0f});
    EXPECT_TRUE(fresh->m_helpTxt->ActiveSelf());
}

TEST_F(AvatarTest, JoiningSwitchesToTheSkiLookAndWinHidesOnlyTheBoard)
{
    Avatar* a = Leader();
    EXPECT_EQ(a->m_render->GetMaterial(), a->m_skiMat);
    EXPECT_TRUE(a->m_skiBoard->ActiveSelf());
    EXPECT_EQ(a->m_anim->CurrentState(), "Ski");
    a->PlayAnim(PlayerAnim::Win);
    EXPECT_FALSE(a->m_skiBoard->ActiveSelf());
    EXPECT_EQ(a->m_render->GetMaterial(), a->m_skiMat);
    EXPECT_EQ(a->m_anim->CurrentState(), "Win");
}

TEST_F(AvatarTest, TheGroundIsCheckedEveryTenthOfASecondAndFeedsTheSkidMarks)
{
    StartPlay();
    Avatar* a = Leader();
    EXPECT_FALSE(a->IsGrounded());
    RunFrames(5);
    EXPECT_FALSE(a->IsGrounded()) << "no check before 0.1 s has passed";
    RunFrames(2);
    EXPECT_TRUE(a->IsGrounded());
    RunSeconds(1.0f);
    EXPECT_GE(a->LastTrailId(), 0);
    EXPECT_GT(a->GetTrail()->MarkIndex(), 8) << "about one mark per unit at 13 units a second";

    Snow::Vector3 p = a->GetTransform().Position();
    a->GetTransform().SetPosition({100.0f, p.y, p.z});
    RunFrames(7);
    EXPECT_FALSE(a->IsGrounded());
    EXPECT_EQ(a->LastTrailId(), -1) << "off the ground the next mark starts a new strip";
}

TEST_F(AvatarTest, EveryCrowdAvatarLeavesItsOwnSkidMarks)
{
    StartPlay();
    Avatar* rescued = AddRescue({-1.0f, 0.0f, 3.0f});
    m_ctrl->AddAvatars(rescued, true);
    Avatar* joined = AddCrowdAvatar({1.0f, 0.0f, 0.0f}, true);
    RunSeconds(1.0f);
    for (Avatar* a : {Leader(), rescued, joined})
    {
        ASSERT_NE(a->GetTrail(), nullptr);
        EXPECT_TRUE(a->GetTrail()->GetSceneObject().ActiveInHierarchy());
        EXPECT_GT(a->GetTrail()->MarkIndex(), 8);
        EXPECT_GT(a->GetTrail()->UploadCount(), 1);
    }
    EXPECT_NE(Leader()->GetTrail(), rescued->GetTrail());
}

TEST_F(AvatarTest, ARampJumpLastsOnePointFourSecondsAndIgnoresASecondRamp)
{
    Avatar* a = Leader();
    Snow::Transform& model = a->Model()->GetTransform();
    const float rest = model.LocalPosition().y;
    a->IsEnterSlopePlatform(false);
    EXPECT_FALSE(a->IsEnterSlope()) << "exits never start a jump";

    a->IsEnterSlopePlatform(true);
    ASSERT_TRUE(a->IsEnterSlope());
    RunSeconds(0.6f);
    EXPECT_NEAR(model.LocalPosition().y, 6.0f, 0.25f) << "the top of the rise";
    RunSeconds(0.1f);
    a->IsEnterSlopePlatform(true);  // a second ramp in mid-air
    RunSeconds(0.62f);
    EXPECT_TRUE(a->IsEnterSlope()) << "1.32 s in";
    RunSeconds(0.1f);
    EXPECT_FALSE(a->IsEnterSlope()) << "landed at 1.4 s";
    EXPECT_NEAR(model.LocalPosition().y, rest, 0.31f);
    EXPECT_NEAR(model.LocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_EQ(InUse(Consts::Resource::LandingEffect), 1);

    RunSeconds(1.0f);
    EXPECT_NEAR(model.LocalPosition().y, rest, 1e-4f) << "the landing shake ends where it started";
    EXPECT_EQ(InUse(Consts::Resource::LandingEffect), 0) << "the effect switched itself off";
    EXPECT_EQ(PoolSize(Consts::Resource::LandingEffect), 10);

    a->IsEnterSlopePlatform(true);
    EXPECT_TRUE(a->IsEnterSlope()) << "after landing the next ramp jumps again";
}

TEST_F(AvatarTest, AnAvatarTakenBackInMidAirComesBackStanding)
{
    Avatar* a = AddCrowdAvatar({2.0f, 0.0f, 0.0f});
    a->IsEnterSlopePlatform(true);
    RunSeconds(0.3f);
    m_ctrl->RemoveAvatar(a);
    Pools().RecoverObject(&a->GetSceneObject());
    RunSeconds(1.5f);
    EXPECT_EQ(InUse(Consts::Resource::LandingEffect), 0) << "no landing for an avatar in the pool";
    EXPECT_FLOAT_EQ(a->Model()->GetTransform().LocalPosition().y, 0.0f);
    EXPECT_FALSE(a->IsEnterSlope());
}

TEST_F(AvatarTest, ARealRampStartsTheJumpOfEachAvatarThatEntersIt)
{
    StartPlay();
    Avatar* second = AddCrowdAvatar({1.0f, 0.0f, -1.0f});
    Place<Snow::Component>(Consts::Resource::SlopePlatform, {0.0f, 0.0f, 6.0f});
    Avatar* rescue = AddRescue({-0.8f, 0.0f, 6.0f});
    int jumping = 0;
    for (int f = 0; f < 60; ++f)
    {
        RunFrames(1);
        if (Leader()->IsEnterSlope() && second->IsEnterSlope())
            ++jumping;
    }
    EXPECT_GT(jumping, 0);
    EXPECT_FALSE(rescue->IsEnterSlope()) << "a waiting skier on the ramp is no crowd avatar";
}

}  // namespace
}  // namespace SnowTest
