/*
 * Turns active-flag changes into `Show` calls and finds the state manager through the task
 * manager.
 */
#include "framework/state/Task.h"

#include "framework/state/TaskManager.h"

namespace Quarn::StateManagement
{

StateManager* Task::GetStateManager() const
{
    return m_taskManager ? m_taskManager->GetStateManager() : nullptr;
}

void Task::OnActiveChanged()
{
    Show(Active());
}

}  // namespace Quarn::StateManagement
