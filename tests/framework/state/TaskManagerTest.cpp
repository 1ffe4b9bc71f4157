/*
 * Checks how a task manager hands out sub-state bits, shows and hides tasks by their masks,
 * updates them and lets them go, and how StateManager treats a change to the state it already
 * holds. Recording tasks write their name and a sign into a shared log, so one comparison covers
 * both which tasks were called and in what order. The tests clear that log between steps, which
 * keeps each expected list down to the calls of a single step.
 */
#include "framework/state/State.h"
#include "framework/state/StateManager.h"
#include "framework/state/Task.h"
#include "framework/state/TaskManager.h"

#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Quarn;
using namespace Quarn::StateManagement;

namespace
{
// One log shared by every task of a test, so the order of hides and shows across tasks is visible.
using CallLog = std::vector<std::string>;

// Holds the log by reference, so the log must outlive every task that writes to it.
class RecordingTask : public Task
{
public:
    RecordingTask(std::string name, CallLog& log) : m_name(std::move(name)), m_log(log) {}
    // A trailing "+" marks a show, "-" a hide and "~" an update.
    void Show(bool show) override { m_log.push_back(m_name + (show ? "+" : "-")); }
    void Update(float /*deltaTime*/) override { m_log.push_back(m_name + "~"); }

private:
    std::string m_name;
    CallLog& m_log;
};

class PlainState : public State
{
public:
    using State::State;
};

class TaskManagerTest : public SnowTest::EngineTest
{
protected:
    // Declared before the manager so that it is destroyed after it, since the tasks kept there
    // refer to this log.
    CallLog log;
    TaskManager tasks{nullptr};

    std::shared_ptr<RecordingTask> Add(const std::string& name, std::int64_t mask)
    {
        auto t = std::make_shared<RecordingTask>(name, log);
        tasks.AddTask(t, mask);
        return t;
    }
};
}  // namespace

TEST_F(TaskManagerTest, IdsAreSingleBitsAndAllStatesIsTheirUnion)
{
    EXPECT_EQ(tasks.AllStates(), 0);
    EXPECT_EQ(tasks.CreateState(), 1);
    EXPECT_EQ(tasks.CreateState(), 2);
    EXPECT_EQ(tasks.CreateState(), 4);
    // The union of the three ids: 1 | 2 | 4 = 7.
    EXPECT_EQ(tasks.AllStates(), 7);
}

TEST_F(TaskManagerTest, PastSixtyFourIdsAnErrorIsLoggedAndZeroHandedOut)
{
    std::int64_t last = 0;
    for (int i = 0; i < TaskManager::MaxStates; ++i) last = tasks.CreateState();
    // The 64th id is bit 63, the sign bit of a signed 64-bit integer, so it reads as the smallest
    // value. With all 64 bits handed out the union has every bit set, which reads as -1 below.
    EXPECT_EQ(last, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 0);
    EXPECT_EQ(tasks.CreateState(), 0);
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 1);
    EXPECT_EQ(tasks.AllStates(), -1);
}

TEST_F(TaskManagerTest, EveryChangeStateHidesFirstThenShowsAndCallsEachTaskOnce)
{
    const std::int64_t a = tasks.CreateState(), b = tasks.CreateState(), c = tasks.CreateState();
    Add("A", a);
    Add("B", b);
    Add("AB", a | b);
    // AllStates is read after the three ids were created, so this mask is 7. An id created later
    // would not be part of it.
    Add("All", tasks.AllStates());
    Add("None", 0);
    // Neither construction nor AddTask calls Show; the first calls come from ChangeState.
    EXPECT_TRUE(log.empty());

    struct Case
    {
        std::int64_t state;
        CallLog calls;
    };
    // A task is shown when its mask contains every bit of the state, not just one of them. For a |
    // b = 3, mask 1 of "A" lacks bit 2 and is hidden, while "AB" with 3 and "All" with 7 are
    // shown. State 0 asks for no bits, so even "None" with mask 0 is shown. Within the hides and
    // within the shows the order is that of adding.
    const Case cases[] = {
        {a, {"B-", "None-", "A+", "AB+", "All+"}}, {b, {"A-", "None-", "B+", "AB+", "All+"}},
        {c, {"A-", "B-", "AB-", "None-", "All+"}}, {a | b, {"A-", "B-", "None-", "AB+", "All+"}},
        {0, {"A+", "B+", "AB+", "All+", "None+"}},
    };
    for (const Case& k : cases)
    {
        log.clear();
        tasks.ChangeState(k.state);
        EXPECT_EQ(log, k.calls) << "sub-state " << k.state;
        EXPECT_EQ(tasks.CurrentState(), k.state);
    }
}

TEST_F(TaskManagerTest, ATaskComesOutOfCreationAsItsConstructorLeftIt)
{
    // The creation show belongs before the constructor's own code, so nothing may undo what that code did:
    // neither a panel hidden directly nor a task switched off.
    struct HidesItsPanel : RecordingTask
    {
        bool panelVisible = true;
        HidesItsPanel(CallLog& log) : RecordingTask("P", log) { panelVisible = false; }
        void Show(bool show) override
        {
            RecordingTask::Show(show);
            panelVisible = show;
        }
    };
    struct SwitchesOff : RecordingTask
    {
        SwitchesOff(CallLog& log) : RecordingTask("S", log) { SetActive(false); }
    };
    auto panel = std::make_shared<HidesItsPanel>(log);
    auto off = std::make_shared<SwitchesOff>(log);
    // Mask 1 was not handed out by CreateState here; ChangeState(1) still matches it, because only
    // the bits are compared.
    tasks.AddTask(panel, 1);
    tasks.AddTask(off, 1);
    EXPECT_FALSE(panel->panelVisible);
    // The panel flag and the active flag are separate: hiding the panel directly in the
    // constructor leaves the task active.
    EXPECT_TRUE(panel->Active());
    EXPECT_FALSE(off->Active());
    // The one entry comes from SetActive(false) in the constructor of "S". "P" wrote nothing,
    // because it set its flag without going through Show.
    EXPECT_EQ(log, (CallLog{"S-"}));

    // From then on every ChangeState is one Show per task.
    log.clear();
    tasks.ChangeState(1);
    EXPECT_EQ(log, (CallLog{"P+", "S+"}));
    EXPECT_TRUE(panel->panelVisible);
}

TEST_F(TaskManagerTest, TaskAddedAfterTheLastChangeStateStaysActiveUntilTheNext)
{
    const std::int64_t a = tasks.CreateState(), b = tasks.CreateState();
    tasks.ChangeState(a);
    // The mask of this task does not contain the current sub-state, yet AddTask does not compare
    // them, so the task is updated until a ChangeState does.
    auto late = Add("Late", b);
    log.clear();
    tasks.Update(0.1f);
    EXPECT_TRUE(late->Active());
    EXPECT_EQ(log, (CallLog{"Late~"}));
    // Passing the same sub-state again still goes through all tasks, which is what switches the
    // late one off.
    tasks.ChangeState(a);
    EXPECT_FALSE(late->Active());
}

TEST_F(TaskManagerTest, UpdateSkipsInactiveTasksAndKeepsTheOrderOfTheOthers)
{
    Add("1", 0);
    auto second = Add("2", 0);
    Add("3", 0);
    second->SetActive(false);
    // SetActive itself logs a hide or show, so the log is emptied before looking at the updates.
    log.clear();
    tasks.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"1~", "3~"}));
    second->SetActive(true);
    log.clear();
    tasks.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"1~", "2~", "3~"}));
}

TEST_F(TaskManagerTest, DestroyDetachesAndUnsubscribesTheTasksAndStartsTheIdsOver)
{
    const std::int64_t a = tasks.CreateState();
    tasks.CreateState();
    auto t = Add("T", a);
    t->ListenForEvent(
        5, [](const std::any&) { return Event::OptionalEventResult{}; }, false, 0);
    tasks.ChangeState(a);
    ASSERT_EQ(t->GetTaskManager(), &tasks);

    tasks.Destroy();
    EXPECT_TRUE(tasks.Tasks().empty());
    // The test's own shared pointer keeps the task alive after Destroy, so its cleared back
    // pointers can be read.
    EXPECT_EQ(t->GetTaskManager(), nullptr);
    EXPECT_EQ(t->GetStateManager(), nullptr);
    EXPECT_EQ(Singleton<Event::EventManager>::Instance()->ListenerCount(5), 0u);
    // Destroy keeps the current sub-state but restarts the ids, so the next id is 1 again, the
    // same bit that a had.
    EXPECT_EQ(tasks.CurrentState(), a);
    EXPECT_EQ(tasks.CreateState(), 1);
}

TEST_F(TaskManagerTest, ChangingToTheCurrentStateDestroysItsTasksAndKeepsIt)
{
    StateManager manager;
    auto state = std::make_shared<PlainState>(&manager);
    auto t = std::make_shared<RecordingTask>("T", log);
    state->GetTaskManager().AddTask(t, 0);
    state->ListenForEvent(
        6, [](const std::any&) { return Event::OptionalEventResult{}; }, false, 0);
    EXPECT_EQ(t->GetStateManager(), &manager);
    manager.ChangeState(state);
    manager.Update(0.1f);
    // The first change to a state calls no Show on its tasks; the only entry is the update.
    EXPECT_EQ(log, (CallLog{"T~"}));

    // Changing to the state already held tears down its tasks and listeners but does not replace
    // it. The state stays current with an empty task list, so the next Update reaches no task.
    manager.ChangeState(state);
    EXPECT_EQ(manager.CurrentState(), state.get());
    log.clear();
    manager.Update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t->GetTaskManager(), nullptr);
    EXPECT_EQ(Singleton<Event::EventManager>::Instance()->ListenerCount(6), 0u);

    // Null is accepted as "no state", and an Update must then pass without doing anything.
    manager.ChangeState(nullptr);
    EXPECT_EQ(manager.CurrentState(), nullptr);
    manager.Update(0.1f);
}
