#include "framework/state/StateManager.h"

#include "framework/state/State.h"

namespace Quarn::StateManagement
{

StateManager::~StateManager() = default;

void StateManager::ChangeState(std::shared_ptr<State> newState)
{
    // Keep the old state alive through its Destroy even when newState replaces the last owner.
    const std::shared_ptr<State> old = m_currentState;
    if (old)
        old->Destroy();
    m_currentState = std::move(newState);
}

void StateManager::Update(float deltaTime)
{
    if (m_currentState && !m_isPause)
        m_currentState->Update(deltaTime);
}

}  // namespace Quarn::StateManagement
