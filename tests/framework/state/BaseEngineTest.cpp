/*
 * Runs a BaseEngine subclass inside a scene and checks that its current state is updated once per
 * frame and not at all during a pause. Initialize builds a state whose single task stores every
 * delta time it receives. The test then alternates RunFrames with pause changes and reads that
 * stored list.
 */
#include "framework/state/BaseEngine.h"

#include "framework/state/State.h"
#include "framework/state/Task.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quarn::StateManagement;

namespace
{
class TimingTask : public Quarn::StateManagement::Task
{
public:
    void Show(bool /*show*/) override {}
    void Update(float deltaTime) override { ticks.push_back(deltaTime); }
    std::vector<float> ticks;
};

class TimingState : public State
{
public:
    explicit TimingState(StateManager* manager) : State(manager)
    {
        task = std::make_shared<TimingTask>();
        GetTaskManager().AddTask(task, 0);
    }
    std::shared_ptr<TimingTask> task;
};

class TestEngine : public BaseEngine
{
public:
    void Initialize() override
    {
        ++initializeCalls;
        state = std::make_shared<TimingState>(GetStateManager());
        GetStateManager()->ChangeState(state);
    }
    int initializeCalls = 0;
    std::shared_ptr<TimingState> state;
};

using BaseEngineTest = SnowTest::EngineTest;
}  // namespace

TEST_F(BaseEngineTest, TicksTheCurrentStateEveryFrameAndNotWhilePaused)
{
    auto* engine = GetScene().CreateObject("Engine")->AddComponent<TestEngine>();
    ASSERT_EQ(engine->initializeCalls, 1);
    // A reference, not a copy, so later frames show up in it. It stays valid because engine->state
    // owns the state, which shares ownership of the task.
    const std::vector<float>& ticks = engine->state->task->ticks;

    RunFrames(3);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_FLOAT_EQ(ticks[0], 1.0f / 60.0f);

    // Five paused frames must leave the count at 3, so the one frame after resuming makes it 4.
    engine->GetStateManager()->SetIsPause(true);
    RunFrames(5);
    EXPECT_EQ(ticks.size(), 3u);
    engine->GetStateManager()->SetIsPause(false);
    RunFrames(1);
    ASSERT_EQ(ticks.size(), 4u);
    // The paused time is not made up.
    EXPECT_FLOAT_EQ(ticks[3], 1.0f / 60.0f);
    EXPECT_EQ(engine->initializeCalls, 1);
}
