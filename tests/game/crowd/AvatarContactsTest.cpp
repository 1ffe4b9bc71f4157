/*
 * Runs crowd avatars into waiting skiers, trees, animals and snow banks, and checks who joins, who
 * is knocked out and which game state follows. The tests switch the game to Play or Finish, place
 * objects in the avatars' way, step time, and then read the controller's count, the manager's
 * state and the avatars' body parts. KnockedOut and Intact judge those parts, while EventCounter
 * tallies leave events so that a double removal shows up. A counter is created before the contact
 * it has to count.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/ObjectTemplates.h"
#include "game/objects/Animal.h"
#include "tests/game/crowd/CrowdWorld.h"

#include <algorithm>
#include <cmath>

namespace SnowTest
{
namespace
{
using AvatarContactsTest = CrowdWorld;

// True when every body part is left to physics and has its collider on. Parts are paired by index,
// so both lists must line up. An avatar without parts returns false, so a check cannot pass on an
// empty list.
bool KnockedOut(const Avatar* a)
{
    for (size_t i = 0; i < a->m_levelTeamRigids.size(); ++i)
        if (a->m_levelTeamRigids[i]->IsKinematic() || !a->m_levelTeamColliders[i]->IsEnabled())
            return false;
    return !a->m_levelTeamRigids.empty();
}

// Every part is kinematic with its collider off. This is not the negation of KnockedOut: an avatar
// with only some parts released fails both, so each test asks for the state it expects.
bool Intact(const Avatar* a)
{
    for (size_t i = 0; i < a->m_levelTeamRigids.size(); ++i)
        if (!a->m_levelTeamRigids[i]->IsKinematic() || a->m_levelTeamColliders[i]->IsEnabled())
            return false;
    return true;
}

TEST_F(AvatarContactsTest, ACrowdAvatarPicksUpAWaitingSkierWhoThenMovesWithTheCrowd)
{
    StartPlay();
    // At about 13 units a second the leader covers some 6.5 units in the half second below, enough
    // to meet a skier 4 units ahead.
    Avatar* rescue = AddRescue({0.0f, 0.0f, 4.0f});
    const Snow::Vector3 waitingAt = rescue->GetTransform().Position();
    RunSeconds(0.5f);
    ASSERT_TRUE(rescue->IsInCrowd());
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 2);
    EXPECT_TRUE(rescue->Model()->m_saveEffect->ActiveSelf());
    EXPECT_TRUE(rescue->Model()->GetSceneObject().CompareTag(Consts::Tag::Player));
    EXPECT_GT(rescue->GetTransform().Position().z, waitingAt.z) << "it moves with the crowd";
    EXPECT_EQ(m_cam->GetTarget(), &Leader()->GetTransform()) << "joining never moves the camera";
}

TEST_F(AvatarContactsTest, TheLastAvatarHittingATreeInPlayFailsTheRunAndIsKnockedOut)
{
    StartPlay();
    EventCounter events;
    Place<Snow::Component>(Consts::Resource::TreeRoot, {0.0f, 0.0f, 5.0f});
    RunSeconds(0.6f);
    EXPECT_EQ(m_mgr->State(), GameState::Failed);
    EXPECT_FALSE(Leader()->IsInCrowd());
    EXPECT_TRUE(KnockedOut(Leader()));
    EXPECT_EQ(events.leaves, 1);
    // The exact comparison after another half second concerns the avatar's own transform, not its
    // released body parts.
    const Snow::Vector3 hitAt = Leader()->GetTransform().Position();
    RunSeconds(0.5f);
    EXPECT_EQ(Leader()->GetTransform().Position(), hitAt) << "a knocked-out avatar is no longer moved";
}

TEST_F(AvatarContactsTest, AfterTheFinishTheLastAvatarEndsTheLevelWhereItFalls)
{
    m_mgr->ChangeState(GameState::Finish);
    Place<Snow::Component>(Consts::Resource::TreeRoot, {0.0f, 0.0f, 5.0f});
    // Three units to the side, this avatar misses the tree at x 0. It also means that the leader
    // is not the last one when it falls.
    Avatar* other = AddCrowdAvatar({3.0f, 0.0f, 0.0f});
    RunSeconds(0.6f);
    EXPECT_EQ(m_mgr->State(), GameState::Finish) << "another avatar is still on its way";
    EXPECT_TRUE(KnockedOut(Leader()));
    EXPECT_TRUE(other->IsInCrowd());

    // The other avatar has moved on during the first 0.6 s, so the tree is placed relative to
    // where it is now.
    Place<Snow::Component>(Consts::Resource::TreeRoot,
                           other->GetTransform().Position() + Snow::Vector3(0, 0, 3));
    RunSeconds(0.5f);
    EXPECT_EQ(m_mgr->State(), GameState::BonusFinish);
    EXPECT_TRUE(Intact(other)) << "the winner is not knocked out";
    EXPECT_FALSE(other->m_skiBoard->ActiveSelf()) << "it plays Win";
}

TEST_F(AvatarContactsTest, AnAnimalMetByTheLastAvatarAfterTheFinishEndsTheLevel)
{
    m_mgr->ChangeState(GameState::Finish);
    EventCounter events;
    Animal* animal = Place<Animal>(Consts::Resource::Animal, {0.0f, 0.0f, 4.0f});
    RunSeconds(1.0f);
    EXPECT_EQ(m_mgr->State(), GameState::BonusFinish);
    EXPECT_TRUE(animal->HasHitPlayer());
    EXPECT_TRUE(Intact(Leader())) << "the winner is not knocked out";
    // The winner leaves the crowd as well, exactly once, even though its body parts stay as they
    // were.
    EXPECT_EQ(events.leaves, 1);
}

TEST_F(AvatarContactsTest, AnAnimalStopsChasingAfterItKnocksAnAvatarOut)
{
    StartPlay();
    // A second avatar off to the side keeps the crowd from emptying, which is why the game is
    // still in Play at the end.
    AddCrowdAvatar({3.5f, 0.0f, 0.0f});
    Animal* animal = Place<Animal>(Consts::Resource::Animal, {0.0f, 0.0f, 8.0f});
    RunSeconds(1.0f);
    EXPECT_TRUE(animal->HasHitPlayer());
    // Behaviour and animation are separate states: the chase has ended in Idle while the animation
    // still shows Hit.
    EXPECT_EQ(animal->CurrentState(), AnimalState::Idle);
    EXPECT_EQ(animal->AnimState(), AnimalAnimState::Hit);
    EXPECT_TRUE(KnockedOut(Leader()));
    EXPECT_EQ(m_mgr->State(), GameState::Play);
}

TEST_F(AvatarContactsTest, AWaitingSkierIgnoresObstaclesAndAvatarsIgnoreEachOther)
{
    StartPlay();
    // At x 6 the skier is out of the leader's path, so it goes on waiting, with a tree only 0.2
    // units from it. The mate is placed almost inside the leader to test contact between avatars.
    Avatar* rescue = AddRescue({6.0f, 0.0f, 4.0f});
    Place<Snow::Component>(Consts::Resource::TreeRoot, {6.0f, 0.0f, 4.2f});
    Avatar* mate = AddCrowdAvatar({0.1f, 0.0f, 0.1f});
    RunSeconds(0.3f);
    EXPECT_TRUE(Intact(rescue));
    EXPECT_TRUE(rescue->Model()->GetSceneObject().CompareTag(Consts::Tag::RescuePlayer));
    EXPECT_TRUE(mate->IsInCrowd());
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 2);
}

TEST_F(AvatarContactsTest, AKnockedOutAvatarTouchedAgainIsBlownAgainWithoutLeavingTheCrowdTwice)
{
    StartPlay();
    EventCounter events;
    // Keeps the run in Play after the leader falls, so a second, wrong removal would show in the
    // count.
    AddCrowdAvatar({6.0f, 0.0f, 0.0f});
    Snow::SceneObject* tree = Take(Consts::Resource::TreeRoot, {0.0f, 0.0f, 5.0f});
    // Placed far from both avatars: it is here to lend its collider to the direct OnTriggerEnter
    // call below.
    Animal* animal = Place<Animal>(Consts::Resource::Animal, {-8.0f, 0.0f, 40.0f});
    RunSeconds(0.6f);
    ASSERT_TRUE(KnockedOut(Leader()));
    ASSERT_EQ(events.leaves, 1);
    ASSERT_EQ(m_ctrl->GetAvatarCount(), 1);

    // Returns the first collider under `root` whose own object carries the tag, or null, which the
    // loop asserts against before using it.
    auto tagged = [](Snow::SceneObject& root, std::string_view tag) -> Snow::Collider*
    {
        std::vector<Snow::Collider*> colliders;
        root.GetComponentsInChildren(colliders, true);
        for (Snow::Collider* c : colliders)
            if (c->GetSceneObject().CompareTag(tag))
                return c;
        return nullptr;
    };
    for (Snow::Collider* toucher :
         {tagged(*tree, Consts::Tag::Obstacle), tagged(animal->GetSceneObject(), Consts::Tag::Animal)})
    {
        ASSERT_NE(toucher, nullptr);
        RunSeconds(0.5f);
        // What one step does to parts at rest without the touch, so gravity and the ground are left out.
        auto stepFromRest = [&](bool touch)
        {
            for (Snow::Rigidbody* part : Leader()->m_levelTeamRigids) part->SetVelocity({0.0f, 0.0f, 0.0f});
            if (touch)
                Leader()->Model()->OnTriggerEnter(*toucher);
            RunFrames(1);
            std::vector<Snow::Vector3> v;
            for (const Snow::Rigidbody* part : Leader()->m_levelTeamRigids) v.push_back(part->GetVelocity());
            return v;
        };
        // Both runs start from zero velocity and last one frame, so subtracting them part by part
        // leaves only what the touch added. One part that gains more than 1 is enough.
        const std::vector<Snow::Vector3> untouched = stepFromRest(false);
        const std::vector<Snow::Vector3> touched = stepFromRest(true);
        float fastest = 0.0f;
        for (size_t i = 0; i < touched.size(); ++i)
            fastest = std::max(fastest, glm::length(touched[i] - untouched[i]));
        EXPECT_GT(fastest, 1.0f) << toucher->GetSceneObject().GetTag() << ": the forces are applied again";
        EXPECT_EQ(events.leaves, 1) << "no second leave event";
        EXPECT_EQ(m_ctrl->GetAvatarCount(), 1) << "nobody else is removed";
        EXPECT_EQ(m_mgr->State(), GameState::Play);
    }
}

// Full steering into a bank for seconds: nobody is lost, everyone stays on the slope and keeps sliding down
// it; steering back frees them at once. A tree standing at the bank's foot still takes the whole crowd, and
// the run fails as it should.
TEST_F(AvatarContactsTest, ABankHoldsTheCrowdOnTheSlopeButATreeBesideItStillEndsTheRun)
{
    CreateSnowBank(GetScene(), "BankPlusX", 1.0f, 1400.0f);
    CreateSnowBank(GetScene(), "BankMinusX", -1.0f, 1400.0f);
    // Distance from the middle, 4.75, at which a bank should hold an avatar; `side` gives it its
    // sign.
    constexpr float kHeldAt = 5.0f - 0.25f;
    StartPlay();
    for (float x : {-1.0f, 1.0f, 0.5f}) AddCrowdAvatar({x, 0.0f, -1.0f});
    Hold(500.0f);
    RunFrames(1);

    // A pointer below 500 steers toward +x and one above toward -x, so 200 tests the plus bank and
    // 800 the minus bank.
    for (const float pointer : {200.0f, 800.0f})
    {
        const float side = pointer < 500.0f ? 1.0f : -1.0f;
        Hold(pointer);
        RunSeconds(3.0f);
        ASSERT_EQ(m_ctrl->GetAvatarCount(), 4) << "side " << side;
        EXPECT_EQ(m_mgr->State(), GameState::Play);
        const float z = Leader()->GetTransform().Position().z;
        RunSeconds(1.0f);
        EXPECT_GT(Leader()->GetTransform().Position().z, z + 5.0f) << "it slides on down the bank";
        for (const Avatar* a : m_ctrl->Avatars())
        {
            EXPECT_NEAR(a->GetTransform().Position().x, side * kHeldAt, 0.02f) << "held at its face";
            EXPECT_TRUE(Intact(a));
        }
        Hold(500.0f);
        RunSeconds(0.3f);
        // Mirrors the pointer around 500, turning 200 into 800, to steer away from the bank just
        // tested.
        Hold(1000.0f - pointer);
        RunSeconds(0.3f);
        // Multiplying by `side` lets one comparison serve both banks: x must be below 4.25 on the
        // plus side and above -4.25 on the minus side.
        EXPECT_LT(side * Leader()->GetTransform().Position().x, kHeldAt - 0.5f) << "steering away frees it";
    }

    // The loop ends steering toward +x, so the crowd is first brought back to the minus bank.
    // There it is held near x -4.75, in line with the tree placed at -4.5.
    Hold(800.0f);
    RunSeconds(2.0f);
    // Created only now, so the four leaves counted are those caused by the tree.
    EventCounter events;
    Place<Snow::Component>(Consts::Resource::TreeRoot,
                           {-4.5f, 0.0f, Leader()->GetTransform().Position().z + 6.0f});
    RunSeconds(2.0f);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 0);
    EXPECT_EQ(events.leaves, 4);
    EXPECT_EQ(m_mgr->State(), GameState::Failed);
    EXPECT_TRUE(KnockedOut(Leader()));
}

TEST_F(AvatarContactsTest, TheLevelResetPutsTheBodyPartsBack)
{
    Avatar* a = Leader();
    // A skier straight from its template has its parts at the placement the reset must restore.
    const Avatar* fresh =
        GetScene().Instantiate(std::string(Consts::Resource::Human))->GetComponent<Avatar>();
    std::vector<Snow::Vector3> rest;
    for (const Snow::Collider* c : fresh->m_levelTeamColliders)
        rest.push_back(c->GetTransform().LocalPosition());
    StartPlay();
    Place<Snow::Component>(Consts::Resource::TreeRoot, {0.0f, 0.0f, 4.0f});
    // Long enough for the hit and for the released parts to move away from their rest placement
    // before the reset.
    RunSeconds(1.5f);
    ASSERT_TRUE(KnockedOut(a));
    // The leader goes back to its pool here but the object lives on, so `a` can still be
    // inspected. It must look like a waiting skier again, with the rescue tag and no save effect.
    Pools().RecoverAllPools();
    EXPECT_TRUE(Intact(a));
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_NEAR(glm::length(a->m_levelTeamColliders[i]->GetTransform().LocalPosition() - rest[i]), 0.0f,
                    1e-5f);
    EXPECT_TRUE(a->Model()->GetSceneObject().CompareTag(Consts::Tag::RescuePlayer));
    EXPECT_FALSE(a->Model()->m_saveEffect->ActiveSelf());
}

}  // namespace
}  // namespace SnowTest
