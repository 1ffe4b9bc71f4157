#pragma once

#include "engine/scene/Component.h"
#include "framework/state/IInitialize.h"
#include "framework/state/StateManager.h"

#include <memory>

namespace Quarn::StateManagement
{

/// A component that owns a state manager and ticks it every frame. Derive from it and build the states
/// in `Initialize`, which runs once, right after the manager was created.
class BaseEngine : public Snow::Component, public IInitialize
{
public:
    StateManager* GetStateManager() const { return m_stateManager.get(); }

protected:
    void OnCreate() override;
    /// Ticks the state manager with the frame's scaled time when it has a current state.
    void Tick(float dt) override;

private:
    std::unique_ptr<StateManager> m_stateManager;
};

}  // namespace Quarn::StateManagement
