#include "tests/game/crowd/CrowdWorld.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/crowd/CameraReach.h"
#include "game/crowd/Trail.h"

#include <cmath>

namespace SnowTest
{
namespace
{
class PlayerControllerTest : public CrowdWorld
{
protected:
    PlayerControllerTest() : CrowdWorld(1000) {}
};

TEST_F(PlayerControllerTest, HalfWidthIsThirtyPercentOfTheScreen)
{
    EXPECT_FLOAT_EQ(m_ctrl->ScreenHalfWidth(), 300.0f);
}

TEST_F(PlayerControllerTest, SteeringValueIsTheDragFromThePressPoint)
{
    StartPlay();
    Hold(500.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_ctrl->LastInputValue(), 0.0f) << "the frame of the press steers straight";

    struct Case
    {
        float x;
        float value;
    };
    for (const Case c : {Case{650, -0.5f}, Case{800, -1.0f}, Case{950, -1.0f}, Case{200, 1.0f},
                         Case{20, 1.0f}, Case{350, 0.5f}, Case{500, 0.0f}})
    {
        Hold(c.x);
        RunFrames(1);
        EXPECT_NEAR(m_ctrl->LastInputValue(), c.value, 1e-5f) << "pointer at " << c.x;
        EXPECT_NEAR(Leader()->InputValue(), c.value, 1e-5f);
    }

    Hold(800.0f);
    RunFrames(1);
    Release();
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_ctrl->LastInputValue(), 0.0f) << "released: straight on in the same frame";
    EXPECT_NEAR(Leader()->GetTransform().Forward().x, 0.0f, 1e-5f);
}

// A quick finger: the press and a move, or a tap and a second press, reach the game between two frames.
TEST_F(PlayerControllerTest, TheDragCountsFromWhereTheLastPressOfAFrameWentDown)
{
    StartPlay();
    RunFrames(1);
    Hold(500.0f);
    Snow::Input::SetRawPointer({560.0f, 500.0f});
    RunFrames(1);
    EXPECT_NEAR(m_ctrl->LastInputValue(), -0.2f, 1e-5f) << "the move of the press's own frame steers";
    const float x = Leader()->GetTransform().Position().x;
    RunSeconds(0.4f);
    EXPECT_NEAR(m_ctrl->LastInputValue(), -0.2f, 1e-5f);
    EXPECT_GT(std::fabs(Leader()->GetTransform().Position().x - x), 0.1f) << "a held drag moves the crowd";

    Release();
    RunFrames(1);
    Hold(300.0f);
    Release();
    Hold(200.0f);
    Snow::Input::SetRawPointer({260.0f, 500.0f});
    RunFrames(1);
    EXPECT_NEAR(m_ctrl->LastInputValue(), -0.2f, 1e-5f) << "from the second press, not the first";
}

TEST_F(PlayerControllerTest, APressBeforePlayMovesTheReferenceButNoAvatar)
{
    const Snow::Vector3 start = Leader()->GetTransform().Position();
    Hold(300.0f);
    RunFrames(10);
    EXPECT_EQ(Leader()->GetTransform().Position(), start) << "no avatar moves in Init";

    StartPlay();
    RunFrames(1);
    EXPECT_FLOAT_EQ(m_ctrl->LastInputValue(), 0.0f) << "the press made in Init is the reference";
    Hold(450.0f);
    RunFrames(1);
    EXPECT_NEAR(m_ctrl->LastInputValue(), -0.5f, 1e-5f);
}

TEST_F(PlayerControllerTest, TheCrowdStandsStillInFailedAndBonusFinish)
{
    StartPlay();
    for (GameState state : {GameState::BonusFinish, GameState::Failed})
    {
        m_mgr->ChangeState(state);
        Hold(500.0f);
        RunFrames(1);
        Hold(900.0f);
        const Snow::Vector3 before = Leader()->GetTransform().Position();
        RunFrames(20);
        EXPECT_EQ(Leader()->GetTransform().Position(), before) << ToString(state);
        Release();
        RunFrames(1);
    }
}

TEST_F(PlayerControllerTest, EveryAvatarTurnsAndMovesInParallel)
{
    std::vector<Avatar*> crowd{LeaderAt({0.0f, 0.0f, 2.0f})};
    for (const Snow::Vector3 p :
         {Snow::Vector3(-1.0f, 0.0f, 1.0f), Snow::Vector3(1.5f, 0.0f, 0.5f), Snow::Vector3(0.5f, 0.0f, 3.0f)})
        crowd.push_back(AddCrowdAvatar(p));
    ASSERT_EQ(m_ctrl->GetAvatarCount(), 4);
    StartPlay();
    Hold(500.0f);
    RunFrames(1);
    std::vector<Snow::Vector3> start;
    for (Avatar* a : crowd) start.push_back(a->GetTransform().Position());
    Hold(350.0f);  // +0.5: a heading of 25 degrees
    RunFrames(30);

    const Snow::Vector3 step = crowd[0]->GetTransform().Position() - start[0];
    const float speed = m_ctrl->GetPlayerSpeed();
    const float dist = glm::length(step);
    EXPECT_NEAR(dist, speed * 30.0f / 60.0f, 0.05f);
    EXPECT_NEAR(std::atan2(step.x, step.z) * Snow::Mathf::Rad2Deg, 25.0f, 0.01f);
    EXPECT_NEAR(step.y, 0.0f, 1e-5f);
    for (size_t i = 1; i < crowd.size(); ++i)
    {
        const Snow::Vector3 d = crowd[i]->GetTransform().Position() - start[i];
        EXPECT_NEAR(glm::length(d - step), 0.0f, 1e-3f) << "avatar " << i;
        EXPECT_NEAR(crowd[i]->GetTransform().EulerAngles().y, 25.0f, 0.01f);
    }

    Hold(800.0f);  // -1: -50 degrees
    RunFrames(1);
    EXPECT_NEAR(crowd[2]->GetTransform().EulerAngles().y, 310.0f, 0.01f);
}

TEST_F(PlayerControllerTest, JoiningTwiceKeepsOneEntryAndItsFirstLook)
{
    Avatar* a = AddRescue({2.0f, 0.0f, 5.0f});
    m_ctrl->AddAvatars(a, false);
    m_ctrl->AddAvatars(a, true);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 2);
    EXPECT_FALSE(a->Model()->m_saveEffect->ActiveSelf()) << "the second add changes nothing";
    EXPECT_TRUE(a->Model()->GetSceneObject().CompareTag(Consts::Tag::Player));
    EXPECT_EQ(a->Model()->GetSceneObject().GetLayer(), Snow::Layers::NameToLayer("Player"));
    EXPECT_FLOAT_EQ(a->Speed(), m_ctrl->GetPlayerSpeed());
    EXPECT_TRUE(a->m_skiBoard->ActiveSelf());
    EXPECT_FALSE(a->m_helpTxt->ActiveSelf());
    m_ctrl->AddAvatars(nullptr, true);
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 2);
}

TEST_F(PlayerControllerTest, TheCameraGoesToTheFrontMostAvatarAndTiesKeepTheEarlierOne)
{
    StartPlay();
    Avatar* target = LeaderAt({0.0f, 0.0f, 40.0f});
    Avatar* a12 = AddCrowdAvatar({1.0f, 0.0f, 12.0f});
    Avatar* a30 = AddCrowdAvatar({-1.0f, 0.0f, 30.0f});
    AddCrowdAvatar({2.0f, 0.0f, 30.0f});
    EventCounter events;

    m_ctrl->RemoveAvatar(a12);
    EXPECT_EQ(m_cam->GetTarget(), &target->GetTransform()) << "not the target: only the list changes";
    EXPECT_EQ(events.leaves, 1);

    m_ctrl->RemoveAvatar(target);
    EXPECT_EQ(m_cam->GetTarget(), &a30->GetTransform());
    EXPECT_EQ(m_mgr->State(), GameState::Play);
    EXPECT_EQ(events.leaves, 2);

    m_ctrl->RemoveAvatar(target);
    EXPECT_EQ(events.leaves, 2) << "an avatar not in the crowd sends nothing";
}

TEST_F(PlayerControllerTest, LosingTheTargetWithNobodyAheadOfTheStartFails)
{
    StartPlay();
    Avatar* target = LeaderAt({0.0f, 0.0f, 5.0f});
    AddCrowdAvatar({1.0f, 0.0f, 0.0f});
    AddCrowdAvatar({-1.0f, 0.0f, -3.0f});
    m_ctrl->RemoveAvatar(target);
    EXPECT_EQ(m_mgr->State(), GameState::Failed) << "avatars remain, but none has z > 0";
    EXPECT_EQ(m_cam->GetTarget(), &target->GetTransform()) << "the camera keeps its old target";
    EXPECT_EQ(m_ctrl->GetAvatarCount(), 2);
}

TEST_F(PlayerControllerTest, TheLastAvatarLeavingFailsOnlyInPlay)
{
    struct Case
    {
        GameState state;
        GameState expected;
    };
    for (const Case c :
         {Case{GameState::Play, GameState::Failed}, Case{GameState::Finish, GameState::Finish}})
    {
        if (c.state == GameState::Play)
            StartPlay();
        else
            m_mgr->ChangeState(c.state);
        Avatar* last = LeaderAt({0.0f, 0.0f, 3.0f});
        m_ctrl->RemoveAvatar(last);
        EXPECT_EQ(m_mgr->State(), c.expected) << ToString(c.state);
        EXPECT_EQ(m_cam->GetTarget(), nullptr);
        EXPECT_EQ(m_ctrl->GetAvatarCount(), 0);
        m_ctrl->AddAvatars(last, false);
    }
}

// Skiers the camera cannot see are not posed, drawn, nor spray snow; leaving the crowd or a crowd that
// stops shows them again, since the camera may then come over them.
TEST_F(PlayerControllerTest, OnlySkiersTheCameraMaySeeArePosed)
{
    Avatar* near = LeaderAt({0.0f, 0.0f, 2.0f});
    Avatar* aside = AddCrowdAvatar({80.0f, 0.0f, 2.0f});
    Avatar* behind = AddCrowdAvatar({0.0f, 0.0f, -60.0f});
    StartPlay();
    Hold(540.0f);
    RunFrames(2);
    EXPECT_FALSE(near->m_anim->IsCulled());
    EXPECT_FALSE(near->m_snowPs->IsCulled());
    EXPECT_TRUE(aside->m_anim->IsCulled());
    EXPECT_TRUE(aside->m_snowPs->IsCulled());
    EXPECT_TRUE(behind->m_anim->IsCulled());
    EXPECT_FALSE(near->m_render->Culled());
    EXPECT_TRUE(aside->m_render->Culled());
    EXPECT_TRUE(behind->m_render->Culled());

    m_ctrl->RemoveAvatar(aside);
    EXPECT_FALSE(aside->m_anim->IsCulled());
    EXPECT_FALSE(aside->m_snowPs->IsCulled());
    EXPECT_FALSE(aside->m_render->Culled());
    m_mgr->ChangeState(GameState::Failed);
    RunFrames(1);
    EXPECT_FALSE(behind->m_anim->IsCulled());
    EXPECT_FALSE(behind->m_render->Culled());
}

// Skid marks laid where the camera has gone by would never be seen; a skier leaving the crowd lays them again.
TEST_F(PlayerControllerTest, SkiersTheCameraHasLeftBehindLayNoSkidMarks)
{
    Avatar* near = LeaderAt({0.0f, 0.0f, 2.0f});
    Avatar* behind = AddCrowdAvatar({0.0f, 0.0f, -60.0f});
    StartPlay();
    Hold(500.0f);
    RunSeconds(0.5f);
    ASSERT_TRUE(near->IsGrounded());
    ASSERT_TRUE(behind->IsGrounded());
    EXPECT_NE(near->LastTrailId(), -1);
    EXPECT_EQ(behind->LastTrailId(), -1);
    EXPECT_EQ(behind->GetTrail()->MarkIndex(), 0) << "no mark at all";

    m_ctrl->RemoveAvatar(behind);
    behind->UpdateMove(0.0f);
    EXPECT_NE(behind->LastTrailId(), -1);
}

bool PartsFly(const Avatar* a)
{
    for (const Snow::Rigidbody* body : a->m_levelTeamRigids)
        if (!body->IsEnabled() || body->IsKinematic())
            return false;
    return !a->m_levelTeamRigids.empty();
}

// The camera follows its target down the slope (+z): what lies up the slope and well out of view is never
// seen again, so its parts are not set flying; what is near the view, or ahead where the camera is going,
// flies.
TEST_F(PlayerControllerTest, PartsKnockedOutWhereTheCameraHasGoneByAreFrozenAtOnce)
{
    Avatar* near = LeaderAt({0.0f, 0.0f, 2.0f});
    struct Case
    {
        Snow::Vector3 at;
        bool behind;
    };
    const Case cases[] = {{{0.0f, 0.0f, -60.0f}, true},
                          {{0.0f, 0.0f, -8.0f}, false},  // out of view, but within the margin
                          {{0.0f, 0.0f, 90.0f}, false},  // ahead: the camera will come
                          {{0.0f, 0.0f, 2.0f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CameraReach::Of(m_cam)->LeftBehind(c.at), c.behind) << c.at.z;
    // The same from the game's own camera: ahead of the crowd, looking back up the slope.
    Snow::Transform& camera = m_cam->GetTransform();
    const Snow::Vector3 place = camera.Position();
    const Snow::Vector3 turn = camera.EulerAngles();
    const float size = m_cam->Camera()->OrthographicSize();
    camera.SetPosition({0.0f, 20.0f, 17.5f});
    camera.SetEulerAngles({58.0f, 180.0f, 0.0f});
    m_cam->Camera()->SetOrthographicSize(9.0f);
    for (const Case& c : cases)
        EXPECT_EQ(CameraReach::Of(m_cam)->LeftBehind(c.at), c.behind) << c.at.z << ", looking back";
    m_cam->Camera()->SetOrthographicSize(size);
    camera.SetPosition(place);
    camera.SetEulerAngles(turn);

    Avatar* behind = AddCrowdAvatar({0.0f, 0.0f, -60.0f});
    StartPlay();
    RunFrames(1);
    near->OnCollisionObstacle(Snow::Vector3(0.0f, 0.0f, 0.5f));
    m_ctrl->RemoveAvatar(behind);
    behind->OnCollisionObstacle(Snow::Vector3(0.0f, 0.0f, 0.5f));
    const Snow::Vector3 lying = behind->m_levelTeamRigids.front()->GetTransform().Position();
    RunFrames(10);
    EXPECT_TRUE(PartsFly(near));
    EXPECT_EQ(m_ctrl->KnockedOut().Count(), 1);
    for (size_t i = 0; i < behind->m_levelTeamRigids.size(); ++i)
    {
        EXPECT_FALSE(behind->m_levelTeamRigids[i]->IsEnabled()) << "part " << i;
        EXPECT_TRUE(behind->m_levelTeamColliders[i]->IsEnabled()) << "its colliders stay, part " << i;
    }
    EXPECT_EQ(behind->m_levelTeamRigids.front()->GetTransform().Position(), lying);
    // Nobody will see it again: it sprays no snow and is not drawn, until it is back from the pool.
    EXPECT_TRUE(behind->m_snowPs->IsCulled());
    EXPECT_TRUE(behind->m_render->Culled());
    EXPECT_FALSE(near->m_snowPs->IsCulled());
    EXPECT_FALSE(near->m_render->Culled());
    behind->GetSceneObject().SetActive(false);
    behind->GetSceneObject().SetActive(true);
    EXPECT_FALSE(behind->m_snowPs->IsCulled());
    EXPECT_FALSE(behind->m_render->Culled());
}

}  // namespace
}  // namespace SnowTest
