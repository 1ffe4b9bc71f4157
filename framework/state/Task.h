#pragma once

#include "framework/events/EventListener.h"
#include "framework/state/IUpdate.h"

namespace Quarn::StateManagement
{

class StateManager;
class TaskManager;

/// A piece of a state that is shown in some sub-states and hidden in the others. Every assignment of
/// `Active` calls `Show` with the new value, changed or not; an inactive task is not ticked but keeps its
/// event subscriptions.
///
/// A new task is created shown (active), and that creation show comes before the concrete constructor's own
/// code: the base constructor cannot reach the concrete class, so the concrete `Show` never hears it, and
/// a task comes out of creation exactly as its constructor left it (a panel it hid stays hidden).
class Task : public Event::EventListener, public IUpdate
{
public:
    /// Shows or hides whatever the task presents.
    virtual void Show(bool show) = 0;

    /// The task manager it was added to; null before `AddTask` and after that manager was destroyed.
    TaskManager* GetTaskManager() const { return m_taskManager; }
    void SetTaskManager(TaskManager* taskManager) { m_taskManager = taskManager; }
    /// The state manager of its task manager; null while the task belongs to none.
    StateManager* GetStateManager() const;

protected:
    void OnActiveChanged() override;

private:
    TaskManager* m_taskManager = nullptr;
};

}  // namespace Quarn::StateManagement
