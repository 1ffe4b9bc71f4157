#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorNear.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Snow;

namespace
{

float AngleBetween(const Quaternion& a, const Quaternion& b)
{
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

class TweenTest : public SnowTest::EngineTest
{
protected:
    TweenSystem& Tw() { return GetScene().GetSystem<TweenSystem>(); }
    Transform& NewTransform(const char* name = "Obj")
    {
        return GetScene().CreateObject(name)->GetTransform();
    }
    // Steps the system directly with exact times, free of frame rounding.
    void Step(float seconds, int steps)
    {
        for (int i = 0; i < steps; ++i) Tw().Update(seconds / static_cast<float>(steps));
    }
};

}  // namespace

TEST_F(TweenTest, LocalMoveFollowsItsEaseAndEndsExactly)
{
    Transform& t = NewTransform();
    t.SetLocalPosition({1, 2, 3});
    bool done = false;
    Tw().LocalMove(t, {11, 2, 3}, 1.0f).SetEase(Ease::OutCubic).OnComplete([&] { done = true; });
    Step(0.5f, 1);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f + 10.0f * 0.875f, 1e-4f);
    EXPECT_FALSE(done);
    Step(0.6f, 1);
    EXPECT_THAT(t.LocalPosition(), SnowTest::IsNear({11, 2, 3}));
    EXPECT_TRUE(done);
    EXPECT_EQ(Tw().ActiveCount(), 0);
}

TEST_F(TweenTest, TwoYoyoLoopsReturnToTheStart)
{
    Transform& t = NewTransform();
    t.SetLocalScale(Vector3(2.0f));
    int completions = 0;
    Tween tw = Tw().Scale(t, 2.4f, 0.1f)
                   .SetEase(Ease::InOutCubic)
                   .SetLoops(2, LoopType::Yoyo)
                   .OnComplete([&] { ++completions; });
    Step(0.05f, 1);
    EXPECT_NEAR(t.LocalScale().x, 2.2f, 1e-4f);  // InOutCubic is half way at half time
    Step(0.05f, 1);
    EXPECT_NEAR(t.LocalScale().x, 2.4f, 1e-4f);  // the peak, turning back
    Step(0.075f, 1);
    // On the way back the forward loop plays in reverse: at 3/4 of the second loop, forward time 1/4.
    EXPECT_NEAR(t.LocalScale().x, 2.0f + 0.4f * 0.0625f, 1e-4f);
    EXPECT_TRUE(tw.IsActive());
    Step(0.03f, 1);
    EXPECT_THAT(t.LocalScale(), SnowTest::IsNear(Vector3(2.0f)));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackEachLoop)
{
    Transform& t = NewTransform();
    Tw().LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3);
    Step(1.25f, 1);
    EXPECT_NEAR(t.LocalPosition().x, 0.25f, 1e-4f);
    Step(2.0f, 1);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(Tw().ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCallsBack)
{
    Transform& t = NewTransform();
    t.SetLocalScale(Vector3(1.0f));
    int completions = 0;
    // An odd loop count ends at the end value, an even yoyo count back at the start.
    Tw().LocalMoveY(t, 5.0f, 1.0f).OnComplete([&] { ++completions; });
    Tw().Scale(t, 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Step(0.03f, 1);
    EXPECT_TRUE(Tw().IsTweening(&t));
    EXPECT_EQ(Tw().Kill(&t, true), 2);
    EXPECT_NEAR(t.LocalPosition().y, 5.0f, 1e-5f);
    EXPECT_THAT(t.LocalScale(), SnowTest::IsNear(Vector3(1.0f)));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(Tw().IsTweening(&t));
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCallback)
{
    Transform& t = NewTransform();
    Transform& other = NewTransform("Other");
    bool done = false;
    Tw().LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Tw().LocalMoveX(other, 10.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f, 1);
    EXPECT_EQ(Tw().Kill(&t), 1);
    Step(0.5f, 1);
    EXPECT_NEAR(t.LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_FALSE(done);
    EXPECT_NEAR(other.LocalPosition().x, 10.0f, 1e-4f);  // other targets run on
}

TEST_F(TweenTest, CompletingAnUnstartedTweenUsesTheValueAtTheKill)
{
    Transform& t = NewTransform();
    t.SetLocalPosition({0, 1, 0});
    Tw().LocalMoveY(t, 2.0f, 1.0f).SetRelative().SetDelay(5.0f);
    EXPECT_EQ(Tw().Kill(&t, true), 1);
    EXPECT_NEAR(t.LocalPosition().y, 3.0f, 1e-5f);
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingUntilKilled)
{
    Transform& t = NewTransform();
    Tween tw = Tw().LocalMoveX(t, 4.0f, 2.0f).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo);
    Step(7.0f, 70);  // three and a half loops: half way back on a backward loop
    EXPECT_TRUE(tw.IsActive());
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-3f);
    Step(1.0f, 10);
    EXPECT_NEAR(t.LocalPosition().x, 0.0f, 1e-3f);
    tw.Kill(true);
    EXPECT_NEAR(t.LocalPosition().x, 4.0f, 1e-5f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds)
{
    Transform& t = NewTransform();
    Tw().LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f, 1);
    t.SetLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Step(0.25f, 1);
    EXPECT_NEAR(t.LocalPosition().x, 4.0f, 1e-4f);
    Step(0.5f, 1);
    EXPECT_NEAR(t.LocalPosition().x, 7.0f, 1e-4f);
}

TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesFree)
{
    Transform& t = NewTransform();
    Tw().LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tw().LocalMoveY(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f, 1);
    t.SetLocalPosition(t.LocalPosition() + Vector3(0, 0, 7));
    Step(0.5f, 1);
    EXPECT_THAT(t.LocalPosition(), SnowTest::IsNear({1, 2, 7}));
}

TEST_F(TweenTest, SnappingRoundsWrittenValues)
{
    Transform& t = NewTransform();
    Tw().LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetSnapping(true);
    Step(0.33f, 1);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.0f);
}

TEST_F(TweenTest, WorldMoveUnderAMovedParent)
{
    Transform& parent = NewTransform("Parent");
    parent.SetPosition({100, 0, 0});
    Transform& child = GetScene().CreateObject("Child", &parent)->GetTransform();
    Tw().Move(child, {0, 0, 10}, 1.0f);
    Step(1.0f, 3);
    EXPECT_THAT(child.Position(), SnowTest::IsNear({0, 0, 10}));
    EXPECT_THAT(child.LocalPosition(), SnowTest::IsNear({-100, 0, 10}));
}

TEST_F(TweenTest, LocalRotateModes)
{
    // Fast takes the short way from 350 to 10 degrees of yaw, through 0.
    Transform& fast = NewTransform();
    fast.SetLocalEulerAngles({0, 350, 0});
    Tw().LocalRotate(fast, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Step(0.5f, 1);
    EXPECT_LT(AngleBetween(fast.LocalRotation(), EulerToQuaternion({0, 0, 0})), 0.01f);

    // LocalAxisAdd turns about the object's own axis past a full turn: -30 plus 390 ends level.
    Transform& flip = NewTransform();
    flip.SetLocalEulerAngles({-30, 0, 0});
    Tw().LocalRotate(flip, {390, 0, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Step(0.5f, 1);
    EXPECT_LT(AngleBetween(flip.LocalRotation(), EulerToQuaternion({165, 0, 0})), 0.01f);
    Step(0.5f, 1);
    EXPECT_LT(AngleBetween(flip.LocalRotation(), Quaternion(1, 0, 0, 0)), 0.01f);

    // FastBeyond360 interpolates angles, so 0 to 360 is a full turn and not a standstill.
    Transform& spin = NewTransform();
    Tw().LocalRotate(spin, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(0.5f, 1);
    EXPECT_LT(AngleBetween(spin.LocalRotation(), EulerToQuaternion({0, 180, 0})), 0.01f);
}

TEST_F(TweenTest, ShakeEndsWithNoOffsetAndStaysOnItsAxes)
{
    Transform& t = NewTransform();
    t.SetLocalPosition({1, 2, 3});
    Tw().ShakePosition(t, 0.2f, {0, 0.3f, 0}, 40, 90.0f, false, true);
    float largest = 0.0f;
    for (int i = 0; i < 19; ++i)
    {
        Tw().Update(0.01f);
        const Vector3 offset = t.LocalPosition() - Vector3(1, 2, 3);
        EXPECT_FLOAT_EQ(offset.x, 0.0f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        EXPECT_LE(std::fabs(offset.y), 0.3f + 1e-5f);
        largest = std::max(largest, std::fabs(offset.y));
    }
    EXPECT_GT(largest, 0.05f);
    Tw().Update(0.02f);
    EXPECT_THAT(t.LocalPosition(), SnowTest::IsNear({1, 2, 3}, 1e-6f));
    EXPECT_EQ(Tw().ActiveCount(), 0);
}

TEST_F(TweenTest, PunchesAndRotationShakesEndAtRest)
{
    Transform& t = NewTransform();
    t.SetLocalScale(Vector3(1.5f));
    t.SetLocalEulerAngles({0, 45, 0});
    const Quaternion rest = t.LocalRotation();
    Tw().PunchScale(t, Vector3(0.5f), 0.4f, 6, 0.5f);
    Tw().ShakeRotation(t, 0.4f, {0, 20, 0});
    bool moved = false;
    for (int i = 0; i < 10; ++i)
    {
        Tw().Update(0.03f);
        moved = moved || std::fabs(t.LocalScale().x - 1.5f) > 0.05f;
    }
    EXPECT_TRUE(moved);
    Step(0.2f, 2);
    EXPECT_THAT(t.LocalScale(), SnowTest::IsNear(Vector3(1.5f), 1e-6f));
    EXPECT_LT(AngleBetween(t.LocalRotation(), rest), 0.01f);
}

TEST_F(TweenTest, GenericTweensWriteThroughTheirSetter)
{
    float alpha = 1.0f;
    int coins = 0;
    Color colour = Color::White();
    int key = 0;
    Tw().ToFloat([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f).SetTarget(&key);
    Tween count =
        Tw().ToInt([&] { return coins; }, [&](int v) { coins = v; }, 1000, 1.0f).SetEase(Ease::Linear);
    Tw().ToColor([&] { return colour; }, [&](const Color& c) { colour = c; }, Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5f, 1);
    EXPECT_EQ(coins, 500);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
    EXPECT_EQ(Tw().Kill(&key, true), 1);
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    Tw().Update(0.0004f);
    EXPECT_EQ(coins, 500);  // 500.2 rounds to a whole coin
    count.Complete();
    EXPECT_EQ(coins, 1000);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectDiesSilently)
{
    SceneObject* obj = GetScene().CreateObject("Doomed");
    float value = 0.0f;
    bool done = false;
    Tween move = Tw().LocalMoveX(obj->GetTransform(), 5.0f, 1.0f).OnComplete([&] { done = true; });
    Tween linked = Tw().ToFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                       .SetLink(obj->GetLifetime())
                       .OnComplete([&] { done = true; });
    RunFrames(1);
    GetScene().Destroy(obj);
    RunFrames(1);  // the destroy lands at the end of this frame
    const float frozen = value;
    RunFrames(120);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_EQ(Tw().ActiveCount(), 0);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEnded)
{
    Transform& t = NewTransform();
    Tween first = Tw().LocalMoveX(t, 1.0f, 0.1f);
    Step(0.2f, 1);
    EXPECT_FALSE(first.IsActive());
    // The pooled record is reused by the next tween; the old handle must not reach it.
    Tween second = Tw().LocalMoveX(t, 2.0f, 1.0f);
    first.SetDelay(10.0f).SetLoops(-1).Kill(true);
    EXPECT_TRUE(second.IsActive());
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Tween().Duration(), 0.0f);
    Tween().Kill(true);  // an empty handle does nothing
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens)
{
    Transform& t = NewTransform();
    Transform& other = NewTransform("Other");
    Tw().LocalMoveX(other, 10.0f, 10.0f);
    int chained = 0;
    // The completion of the first leg starts the second on the same target, and kills the other object's.
    Tw().LocalMoveY(t, 1.0f, 0.1f)
        .OnComplete(
            [&]
            {
                Tw().Kill(&other);
                Tw().LocalMoveY(t, 0.0f, 0.1f).OnComplete([&] { ++chained; });
            });
    Step(0.1f, 1);
    EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-5f);
    EXPECT_FALSE(Tw().IsTweening(&other));
    Step(0.05f, 1);  // the chained tween starts in the next update
    Step(0.06f, 1);
    EXPECT_NEAR(t.LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn)
{
    Transform& t = NewTransform();
    Transform& other = NewTransform("Other");
    Tw().LocalMoveX(t, 1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tw().LocalMoveX(other, 1.0f, 0.1f);
    Step(0.2f, 1);
    EXPECT_NEAR(other.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1);
}

TEST_F(TweenTest, RunsOnScaledFrameTime)
{
    Transform& t = NewTransform();
    Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    RunFrames(60);  // one second of real time, half a second of game time
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f);
    Time::SetTimeScale(0.0f);
    RunFrames(10);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f);
    Time::SetTimeScale(1.0f);
    RunFrames(31);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-6f);
}

TEST_F(TweenTest, PooledTweensAllocateNothingOnceWarm)
{
    Transform& t = NewTransform();
    float alpha = 0.0f;
    int done = 0;
    auto burst = [&]
    {
        for (int i = 0; i < 20; ++i)
        {
            Tw().Scale(t, 1.2f, 0.1f)
                .SetEase(Ease::InOutCubic)
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete([&] { ++done; });
            Tw().ShakePosition(t, 0.2f, {0, 0.3f, 0}, 40);
            Tw().ToFloat([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.1f).SetTarget(&alpha);
        }
        Tw().Kill(&alpha, true);
        for (int f = 0; f < 20; ++f) Tw().Update(1.0f / 60.0f);
    };
    burst();  // grows the pool to the busiest moment
    const std::int64_t before = SnowTest::AllocationCount();
    burst();
    burst();
    EXPECT_EQ(SnowTest::AllocationCount() - before, 0);
    EXPECT_EQ(done, 60);
    EXPECT_EQ(Tw().ActiveCount(), 0);
}
