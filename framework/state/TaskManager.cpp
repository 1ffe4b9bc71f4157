#include "framework/state/TaskManager.h"

#include "engine/core/Log.h"
#include "framework/state/Task.h"

namespace Quarn::StateManagement
{

TaskManager::TaskManager(StateManager* stateManager) : m_stateManager(stateManager) {}

TaskManager::~TaskManager()
{
    // Tasks may outlive their manager through other owners; they must not point at it afterwards.
    for (TaskData& d : m_tasks)
        if (d.Task && d.Task->GetTaskManager() == this)
            d.Task->SetTaskManager(nullptr);
}

std::int64_t TaskManager::CreateState()
{
    if (m_lastStateId >= MaxStates)
    {
        Snow::Log::Error("[TaskManager] - All {0} sub-state ids are in use; no new one is handed out.",
                         MaxStates);
        return 0;
    }
    const auto id = static_cast<std::int64_t>(std::uint64_t{1} << m_lastStateId);
    ++m_lastStateId;
    return id;
}

std::int64_t TaskManager::AllStates() const
{
    if (m_lastStateId >= MaxStates)
        return static_cast<std::int64_t>(~std::uint64_t{0});
    return static_cast<std::int64_t>((std::uint64_t{1} << m_lastStateId) - 1);
}

void TaskManager::AddTask(std::shared_ptr<Task> task, std::int64_t activeStates)
{
    if (!task)
        return;
    task->SetTaskManager(this);
    m_tasks.push_back({task, activeStates});
}

bool TaskManager::ContainState(std::int64_t stateFlags, std::int64_t stateId)
{
    return (stateId & ~stateFlags) == 0;
}

void TaskManager::ChangeState(std::int64_t stateId)
{
    m_currentState = stateId;
    // Index walks: a Show may add tasks, which then take part in the passes still to come.
    for (size_t i = 0; i < m_tasks.size(); ++i)
        if (!ContainState(m_tasks[i].ActiveStates, stateId))
        {
            const std::shared_ptr<Task> task = m_tasks[i].Task;
            task->SetActive(false);
        }
    for (size_t i = 0; i < m_tasks.size(); ++i)
        if (ContainState(m_tasks[i].ActiveStates, stateId))
        {
            const std::shared_ptr<Task> task = m_tasks[i].Task;
            task->SetActive(true);
        }
}

void TaskManager::Update(float deltaTime)
{
    for (size_t i = 0; i < m_tasks.size(); ++i)
    {
        const std::shared_ptr<Task> task = m_tasks[i].Task;
        if (task->Active())
            task->Update(deltaTime);
    }
}

void TaskManager::Destroy()
{
    // Take the list first: a task's Destroy may reach back into this manager.
    std::vector<TaskData> tasks;
    tasks.swap(m_tasks);
    for (TaskData& d : tasks)
    {
        d.Task->SetTaskManager(nullptr);
        d.Task->Destroy();
    }
    m_lastStateId = 0;
}

}  // namespace Quarn::StateManagement
