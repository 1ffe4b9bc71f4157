#pragma once

#include "framework/state/IUpdate.h"

#include <memory>

namespace Quarn::StateManagement
{

class State;

/// Holds the one current state and ticks it once per frame unless paused. Main thread only.
class StateManager : public IUpdate
{
public:
    StateManager() = default;
    ~StateManager() override;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    /// Destroys the current state (also when it is `newState` itself) and makes `newState` current; nothing
    /// is called on the new state. An empty state leaves the manager without one, which stops all ticks.
    void ChangeState(std::shared_ptr<State> newState);
    /// Ticks the current state when there is one and the manager is not paused.
    void Update(float deltaTime) override;

    State* CurrentState() const { return m_currentState.get(); }
    /// While paused the current state and its tasks are not ticked; nothing is shown or hidden.
    bool IsPause() const { return m_isPause; }
    void SetIsPause(bool pause) { m_isPause = pause; }

private:
    std::shared_ptr<State> m_currentState;
    bool m_isPause = false;
};

}  // namespace Quarn::StateManagement
