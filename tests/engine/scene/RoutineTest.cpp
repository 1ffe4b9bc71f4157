/*
 * Checks when coroutines started by a component resume. Runner's routines note their progress
 * together with the frame number, and the tests compare those notes after a set number of frames.
 */
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Snow;

namespace
{
struct Runner : Component
{
    std::vector<std::string> steps;

    Routine WaitTwoSeconds()
    {
        steps.push_back("begin");
        co_await WaitForSeconds{2.0f};
        steps.push_back("after 2 s at frame " + std::to_string(Time::FrameCount()));
    }
    Routine EveryFrame(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            steps.push_back("frame " + std::to_string(Time::FrameCount()));
            co_await WaitForNextFrame{};
        }
    }
    Routine EndOfFrame()
    {
        co_await WaitForEndOfFrame{};
        steps.push_back("end of frame " + std::to_string(Time::FrameCount()));
    }
};

class RoutineTest : public SnowTest::EngineTest
{
};
}  // namespace

TEST_F(RoutineTest, WaitsScaledSeconds)
{
    Runner* r = GetScene().CreateObject("r")->AddComponent<Runner>();
    r->StartRoutine(r->WaitTwoSeconds());
    // StartRoutine runs the body up to its first wait at once, before a frame has passed.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));
    RunFrames(119);
    EXPECT_EQ(r->steps.size(), 1u);
    RunFrames(2);
    ASSERT_EQ(r->steps.size(), 2u);
    // Frames count from 0 and 60 of them make a second here, so 2 s are up at frame 120. The first
    // 119 frames (0 to 118) are too few; the next two include it.
    EXPECT_EQ(r->steps[1], "after 2 s at frame 120");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeWhenTheyShould)
{
    Runner* r = GetScene().CreateObject("r")->AddComponent<Runner>();
    r->StartRoutine(r->EveryFrame(3));
    r->StartRoutine(r->EndOfFrame());
    RunFrames(3);
    // "frame 0" is noted by StartRoutine itself; the end-of-frame note comes before the next
    // frame's step.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"frame 0", "end of frame 0", "frame 1", "frame 2"}));
}

TEST_F(RoutineTest, EndsWithItsOwnersObject)
{
    SceneObject* o = GetScene().CreateObject("r");
    Runner* r = o->AddComponent<Runner>();
    r->StartRoutine(r->EveryFrame(100));
    RunFrames(2);
    o->SetActive(false);
    RunFrames(2);
    o->SetActive(true);
    RunFrames(2);
    // One step at the start and one in frame 1. Switching the object off ends the routine, and
    // switching it on again does not bring it back.
    EXPECT_EQ(r->steps.size(), 2u);
}
