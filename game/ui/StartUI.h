#pragma once

#include "game/ui/UIWindow.h"

namespace Snow
{
class Transform;
}

/// The start screen: waits for the first tap of a level while a finger slides left and right as a hint.
class StartUI : public UIWindow
{
public:
    /// Restarts the finger hint from its starting marker; called after every show.
    void Init();
    /// Bound to the screen's tap control: starts play.
    void OnTap();

    // Set by the template.
    Snow::Transform* m_finger = nullptr;
    Snow::Transform* m_fingerInitPos = nullptr;
    Snow::Transform* m_fingerTarget = nullptr;

protected:
    void OnDisable() override;
};
