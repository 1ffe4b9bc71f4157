/*
 * Passes a state's frame ticks and its destruction on to the task manager it owns.
 */
#include "framework/state/State.h"

namespace Quarn::StateManagement
{

State::State(StateManager* stateManager) : m_stateManager(stateManager), m_taskManager(stateManager) {}

void State::Destroy()
{
    EventListener::Destroy();
    m_taskManager.Destroy();
}

void State::Update(float deltaTime)
{
    m_taskManager.Update(deltaTime);
}

}  // namespace Quarn::StateManagement
