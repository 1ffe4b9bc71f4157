#pragma once

#include "framework/events/EventListener.h"
#include "framework/state/IUpdate.h"
#include "framework/state/TaskManager.h"

namespace Quarn::StateManagement
{

class StateManager;

/// One state of a `StateManager`: an event listener with its own task manager, ticked while current.
/// Derive from it and add tasks in the constructor.
class State : public Event::EventListener, public IUpdate
{
public:
    /// `stateManager` is the manager that will hold this state; the state's task manager gets it too.
    explicit State(StateManager* stateManager);

    /// Leaves the event bus, then destroys the task manager (its tasks leave the bus too).
    void Destroy() override;
    /// Ticks the active tasks. [Units: scaled seconds]
    void Update(float deltaTime) override;

    StateManager* GetStateManager() const { return m_stateManager; }
    TaskManager& GetTaskManager() { return m_taskManager; }
    const TaskManager& GetTaskManager() const { return m_taskManager; }

private:
    StateManager* m_stateManager;
    TaskManager m_taskManager;
};

}  // namespace Quarn::StateManagement
