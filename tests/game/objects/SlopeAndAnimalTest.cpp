#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/objects/Animal.h"
#include "game/objects/SlopePlatformEntry.h"
#include "tests/game/crowd/CrowdWorld.h"

namespace SnowTest
{
namespace
{
using SlopeAndAnimalTest = CrowdWorld;

TEST_F(SlopeAndAnimalTest, ARampTakesItsSizeFromThePayloadAndIgnoresNonCrowdColliders)
{
    auto* ramp = Place<SlopePlatformEntry>(Consts::Resource::SlopePlatform, {0.0f, 0.0f, 40.0f});
    const Snow::Vector3 size = ramp->m_slopeModel->LocalScale();
    ramp->Init("");
    EXPECT_EQ(ramp->m_slopeModel->LocalScale(), size);
    ramp->Init(R"({"x":1.5,"y":1.0,"z":2.0})");
    EXPECT_EQ(ramp->m_slopeModel->LocalScale(), Snow::Vector3(1.5f, 1.0f, 2.0f));
    EXPECT_EQ(ramp->PackData(), R"({"x":1.5,"y":1.0,"z":2.0})");

    Avatar* rescue = AddRescue({5.0f, 0.0f, 40.0f});
    ramp->OnTriggerEnter(*rescue->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    EXPECT_FALSE(rescue->IsEnterSlope());
    Snow::SceneObject* stray = GetScene().CreateObject("Stray");
    stray->SetTag(Consts::Tag::Player);
    ramp->OnTriggerEnter(*stray->AddComponent<Snow::BoxCollider>());  // no avatar behind it: ignored
    ramp->OnTriggerEnter(*Leader()->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    EXPECT_TRUE(Leader()->IsEnterSlope());
}

TEST_F(SlopeAndAnimalTest, AnAnimalChasesSlowsDownGivesUpAndIsLeftBehind)
{
    Animal* idle = Place<Animal>(Consts::Resource::Animal, {-3.0f, 0.0f, 60.0f});
    idle->Init("");
    RunFrames(5);
    EXPECT_EQ(idle->CurrentState(), AnimalState::Idle) << "frame ticks outside Play change nothing";
    StartPlay();
    EXPECT_EQ(idle->CurrentState(), AnimalState::Walk);
    EXPECT_TRUE(idle->m_agent->IsEnabled());

    // An animal that finds the crowd right beside it.
    RunFrames(2);
    Animal* animal = Place<Animal>(Consts::Resource::Animal,
                                   Leader()->GetTransform().Position() + Snow::Vector3(1.5f, 0, 3));
    animal->Init("");
    const float runSpeed = m_ctrl->GetPlayerSpeed() + 5.0f;
    EXPECT_FLOAT_EQ(animal->m_runSpeed, runSpeed);
    RunFrames(2);
    ASSERT_EQ(animal->CurrentState(), AnimalState::Chase);
    EXPECT_EQ(animal->AnimState(), AnimalAnimState::Run);
    EXPECT_TRUE(animal->m_warningObj->ActiveSelf());
    const float startSpeed = animal->Speed();
    EXPECT_NEAR(startSpeed, runSpeed, 0.05f);
    RunSeconds(0.2f);
    ASSERT_EQ(animal->CurrentState(), AnimalState::Chase);
    EXPECT_NEAR(animal->Speed(), startSpeed - 0.2f, 0.02f) << "one unit of speed lost per second";

    // Gives up at the first AI tick that finds the leader 5 or more units away.
    int frames = 0;
    while (animal->CurrentState() == AnimalState::Chase && frames++ < 120) RunFrames(1);
    EXPECT_EQ(animal->CurrentState(), AnimalState::Idle);
    const float gap = glm::length(Leader()->GetTransform().Position() - animal->GetTransform().Position());
    EXPECT_GE(gap, 5.0f);
    EXPECT_LT(gap, 5.0f + 0.1f * (m_ctrl->GetPlayerSpeed() + runSpeed) + 0.5f);
    RunSeconds(0.3f);
    EXPECT_FALSE(animal->m_warningObj->ActiveSelf()) << "the sign shows only as the chase starts";

    float behind = 0.0f;
    frames = 0;
    while (animal->GetSceneObject().ActiveSelf() && frames++ < 240)
    {
        behind = Leader()->GetTransform().Position().z - animal->GetTransform().Position().z;
        RunFrames(1);
    }
    ASSERT_FALSE(animal->GetSceneObject().ActiveSelf()) << "back in its pool";
    // The frame before it went, the leader was less than a frame's run short of 20 units ahead.
    EXPECT_LT(behind, 20.0f);
    EXPECT_GE(behind, 20.0f - m_ctrl->GetPlayerSpeed() / 60.0f - 1e-3f);
    EXPECT_FALSE(animal->m_agent->IsEnabled());
}

TEST_F(SlopeAndAnimalTest, AfterAHitTheAnimalNeverChasesAgain)
{
    Animal* animal = Place<Animal>(Consts::Resource::Animal, {2.0f, 0.0f, 30.0f});
    animal->Init("");
    StartPlay();
    animal->HitPlayer();
    EXPECT_EQ(animal->CurrentState(), AnimalState::Idle);
    RunSeconds(1.5f);
    EXPECT_NE(animal->CurrentState(), AnimalState::Chase) << "the crowd ran past it";
    EXPECT_TRUE(animal->HasHitPlayer());
}

}  // namespace
}  // namespace SnowTest
