/*
 * Checks single timers advanced by hand and a timer manager advanced by frames of 1/60 second. The
 * manager cases cover when a callback fires, when a finished timer leaves the list, and what a
 * callback may do to that list while it is being walked. Callbacks append names to one vector, so
 * its content shows both which timers fired and in what order.
 */
#include "framework/timers/TimerManager.h"

#include "engine/core/Time.h"
#include "framework/events/Singleton.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quarn;
using namespace Quarn::Timer;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

class TimerManagerTest : public SnowTest::EngineTest
{
protected:
    TimerManager& Timers() { return *Singleton<TimerManager>::Instance(); }
    std::vector<std::string> fired;

    BaseTimer::TimerCallback Record(std::string name)
    {
        // The name is copied into the callback, because the parameter is gone by the time the
        // timer fires.
        return [this, name](const std::any&) { fired.push_back(name); };
    }
};
}  // namespace

TEST(BaseTimer, FiresOnceWhenTheSummedTimeReachesItsDurationAndHandsOverItsData)
{
    int calls = 0;
    int seen = 0;
    BaseTimer timer(
        0.5f, [&](const std::any& data) { ++calls, seen = std::any_cast<int>(data); }, 42);
    // Quarters add up exactly in floating point, so the second update lands on 0.5 and shows that
    // reaching the duration is enough. The third one must not call again.
    timer.Update(0.25f);
    EXPECT_FALSE(timer.IsDone());
    timer.Update(0.25f);
    EXPECT_TRUE(timer.IsDone());
    timer.Update(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 42);

    // A timer may have no callback, and a duration of 0 is over on its first update even when no
    // time passes.
    BaseTimer instant(0.0f, nullptr);
    instant.Update(0.0f);
    EXPECT_TRUE(instant.IsDone());
}

TEST_F(TimerManagerTest, TimerFiresOnTheFrameItsTimeIsUpAndLeavesTheList)
{
    // The extra half frame keeps rounding from moving the result: ten frames fall clearly short of
    // 10.5 and eleven clearly pass it.
    Timers().Add(10.5f * kFrame, Record("a"));
    RunFrames(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Timers().Count(), 1u);
    RunFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    EXPECT_EQ(Timers().Count(), 0u);
    RunFrames(30);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerManagerTest, TimerAddedByACallbackTicksInTheSameWalk)
{
    std::shared_ptr<BaseTimer> child;
    Timers().Add(0.0f,
                 [&](const std::any&)
                 {
                     fired.push_back("parent");
                     // Gets this frame's time at once, so it fires after two frames, not three.
                     child = Timers().Add(1.5f * kFrame, Record("child"));
                 });
    RunFrames(1);
    ASSERT_TRUE(child);
    EXPECT_NEAR(child->Remaining(), 0.5f * kFrame, 1e-6f);
    RunFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"parent", "child"}));
}

TEST_F(TimerManagerTest, TimersRunOnScaledTime)
{
    Timers().Add(0.1f, Record("a"));
    // At scale 0 no number of frames advances the timer. At scale 2 each frame counts 2/60 second,
    // so three frames give the 0.1 needed.
    Snow::Time::SetTimeScale(0.0f);
    RunFrames(120);
    EXPECT_TRUE(fired.empty());
    Snow::Time::SetTimeScale(2.0f);
    RunFrames(3);
    EXPECT_EQ(fired.size(), 1u);
    // The scale is set through a static function and is not tied to this test, so it is put back
    // to 1.
    Snow::Time::SetTimeScale(1.0f);
}

TEST_F(TimerManagerTest, RemoveFromACallbackNeitherFiresTheRemovedNorSkipsTheNext)
{
    std::shared_ptr<BaseTimer> later;
    std::shared_ptr<BaseTimer> self;
    // The callback captures both pointers by reference, because self is assigned only after Add
    // returns and later after that.
    self = Timers().Add(0.0f,
                        [&](const std::any&)
                        {
                            fired.push_back("self");
                            // Removes the timer being run and one the walk has not reached. "next"
                            // sits between them and must still get its turn in this frame.
                            Timers().Remove(self);
                            Timers().Remove(later);
                        });
    Timers().Add(0.0f, Record("next"));
    later = Timers().Add(0.0f, Record("later"));
    RunFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"self", "next"}));
    EXPECT_EQ(Timers().Count(), 0u);
}

TEST_F(TimerManagerTest, ThrowingCallbackStopsTheWalkAndIsNotCalledAgain)
{
    int throws = 0;
    Timers().Add(0.0f,
                 [&](const std::any&)
                 {
                     ++throws;
                     throw std::runtime_error("boom");
                 });
    Timers().Add(0.0f, Record("behind"));
    RunFrames(1);
    EXPECT_TRUE(fired.empty());
    // The throwing timer and the one behind it are both still listed, as the walk ended at the
    // throw. The next frame drops the first without calling it and goes on to "behind".
    EXPECT_EQ(Timers().Count(), 2u);
    RunFrames(1);
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(fired, (std::vector<std::string>{"behind"}));
    EXPECT_EQ(Timers().Count(), 0u);
}
