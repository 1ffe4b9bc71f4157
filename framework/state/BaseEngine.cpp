/*
 * Builds the state manager first and only then calls `Initialize`, so derived setup can already
 * use it.
 */
#include "framework/state/BaseEngine.h"

#include "engine/core/Time.h"
#include "framework/state/State.h"

namespace Quarn::StateManagement
{

void BaseEngine::OnCreate()
{
    m_stateManager = std::make_unique<StateManager>();
    Initialize();
}

void BaseEngine::Tick(float /*dt*/)
{
    // A current state is missing until the first `ChangeState`.
    if (m_stateManager && m_stateManager->CurrentState())
        m_stateManager->Update(Snow::Time::DeltaTime());
}

}  // namespace Quarn::StateManagement
