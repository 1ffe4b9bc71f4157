#pragma once

#include "framework/events/IDestroyable.h"
#include "framework/state/IUpdate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::StateManagement
{

class StateManager;
class Task;

/// The tasks of one state and its sub-states. A sub-state id is one bit of a 64-bit mask; a mask of
/// several bits stands for a set of sub-states. `ChangeState` hides the tasks whose mask does not hold the
/// new sub-state, then shows those whose mask does, one `Show` per task; only active tasks are ticked.
class TaskManager : public IUpdate, public IDestroyable
{
public:
    struct TaskData
    {
        std::shared_ptr<StateManagement::Task> Task;
        /// The union of the sub-state bits in which the task is active.
        std::int64_t ActiveStates = 0;
    };

    explicit TaskManager(StateManager* stateManager);
    ~TaskManager() override;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    /// The next sub-state id: 1, 2, 4, ... At most 64 ids; past them an error is logged and 0 handed out.
    std::int64_t CreateState();
    /// The bits of every id handed out so far; 0 before the first.
    std::int64_t AllStates() const;
    /// Appends `task`, active in the sub-states of `activeStates`. Its active flag is left as it is until the
    /// next `ChangeState`.
    void AddTask(std::shared_ptr<Task> task, std::int64_t activeStates);
    /// Makes `stateId` current: hides every task whose mask lacks one of its bits, then shows the others.
    void ChangeState(std::int64_t stateId);
    /// Ticks the active tasks in the order they were added. [Units: scaled seconds]
    void Update(float deltaTime) override;
    /// Detaches and destroys every task, empties the list and starts the ids over; `CurrentState` stays.
    void Destroy() override;

    StateManager* GetStateManager() const { return m_stateManager; }
    std::int64_t CurrentState() const { return m_currentState; }
    const std::vector<TaskData>& Tasks() const { return m_tasks; }

    /// Number of distinct sub-state ids one task manager can hand out.
    static constexpr int MaxStates = 64;

private:
    static bool ContainState(std::int64_t stateFlags, std::int64_t stateId);

    StateManager* m_stateManager;
    std::int64_t m_currentState = 0;
    std::vector<TaskData> m_tasks;
    int m_lastStateId = 0;
};

}  // namespace Quarn::StateManagement
