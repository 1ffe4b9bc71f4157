/*
 * Checks how the follow camera moves from frame to frame: each test sets a target, moves avatars,
 * runs frames and compares the camera's position with one read earlier. Along z and in height the
 * camera takes over the change in its target's position, not the position itself. A move across
 * the slope leaves its x alone; the win zoom is what shifts x here, and Reset undoes that zoom.
 */
#include "tests/game/crowd/CrowdWorld.h"

namespace SnowTest
{
namespace
{
using MainCameraTest = CrowdWorld;

TEST_F(MainCameraTest, FollowsTheTargetAlongZButNotAcrossIt)
{
    Snow::Transform& target = LeaderAt({0.0f, 0.0f, 10.0f})->GetTransform();
    RunFrames(1);
    const Snow::Vector3 before = m_cam->GetTransform().Position();
    target.SetPosition({2.0f, 0.0f, 13.0f});
    RunFrames(1);
    const Snow::Vector3 after = m_cam->GetTransform().Position();
    EXPECT_NEAR(after.z - before.z, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y) << "every target so far stood at height 0";
}

TEST_F(MainCameraTest, ASwitchOfTargetNeverMakesTheCameraJump)
{
    Avatar* front = LeaderAt({0.0f, 0.0f, 20.0f});
    Avatar* back = AddCrowdAvatar({0.0f, 0.0f, 10.0f});
    RunFrames(1);
    const Snow::Vector3 before = m_cam->GetTransform().Position();
    // The new target stands 10 behind the old one, yet only its moves after the switch count: 12.5
    // - 10 gives 2.5, and the old target's jump to 40 adds nothing.
    m_cam->SetTarget(&back->GetTransform());
    RunFrames(1);
    EXPECT_EQ(m_cam->GetTransform().Position(), before);
    back->GetTransform().SetPosition({0.0f, 0.0f, 12.5f});
    front->GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    RunFrames(1);
    EXPECT_NEAR(m_cam->GetTransform().Position().z - before.z, 2.5f, 1e-4f);
}

TEST_F(MainCameraTest, WithoutATargetTheCameraStaysStill)
{
    m_cam->SetTarget(nullptr);
    const Snow::Vector3 before = m_cam->GetTransform().Position();
    Leader()->GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    RunFrames(3);
    EXPECT_EQ(m_cam->GetTransform().Position(), before);
    EXPECT_TRUE(m_cam->IsTheSameTarget(nullptr));
}

TEST_F(MainCameraTest, HeightFollowsTheFirstTargetAboveTheGround)
{
    const float camY = m_cam->GetTransform().Position().y;
    Avatar* raised = AddCrowdAvatar({0.0f, 2.0f, 0.0f});
    m_cam->SetTarget(&raised->GetTransform());
    EXPECT_FLOAT_EQ(m_cam->TargetInitHeight(), 2.0f);
    // The height of reference is 2, so a climb to 3 lifts the camera by 3 - 2 = 1.
    raised->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    RunFrames(1);
    EXPECT_NEAR(m_cam->GetTransform().Position().y, camY + 1.0f, 1e-4f);
    m_cam->SetTarget(&Leader()->GetTransform());
    EXPECT_FLOAT_EQ(m_cam->TargetInitHeight(), 2.0f) << "taken once, then kept";
}

TEST_F(MainCameraTest, TheWinZoomClosesTwoThirdsOfTheWayInASecondAndResetStopsIt)
{
    const float initSize = m_cam->InitCamSize();
    ASSERT_GT(initSize, 5.0f);
    const Snow::Vector3 start = m_cam->GetTransform().Position();
    m_cam->SetTarget(nullptr);
    m_cam->FocusOnWinAvatar({3.0f, 0.0f, 50.0f});
    RunSeconds(1.0f);
    // Share of a 5 unit drop in orthographic size: 0.64 means about 3.2 units are gone.
    const float covered = (initSize - m_cam->Camera()->OrthographicSize()) / 5.0f;
    EXPECT_NEAR(covered, 0.64f, 0.02f);
    const Snow::Vector3 slid = m_cam->GetTransform().Position();
    EXPECT_NEAR(slid.x, 3.0f, 1e-3f);
    // z ends 5 behind the start, not near the win point's 50.
    EXPECT_NEAR(slid.z, start.z - 5.0f, 1e-3f);

    m_cam->Reset();
    EXPECT_FLOAT_EQ(m_cam->Camera()->OrthographicSize(), initSize);
    EXPECT_EQ(m_cam->GetTransform().Position(), start);
    // More frames after Reset show that no zoom is still running.
    RunFrames(5);
    EXPECT_FLOAT_EQ(m_cam->Camera()->OrthographicSize(), initSize);
}

}  // namespace
}  // namespace SnowTest
