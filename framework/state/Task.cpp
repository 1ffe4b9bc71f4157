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
    DeliverCreationShow();
    Show(Active());
}

void Task::DeliverCreationShow()
{
    if (m_shown)
        return;
    m_shown = true;
    Show(true);
}

}  // namespace Quarn::StateManagement
