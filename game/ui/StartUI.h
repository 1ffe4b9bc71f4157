#pragma once

#include "game/base/Wired.h"
#include "game/ui/UIWindow.h"

namespace Snow
{
class Transform;
}

/// The start screen: waits for the first tap of a level while a finger slides left and right as a hint.
class StartUI : public UIWindow, public Wired
{
public:
    /// Restarts the finger hint from its starting marker; called after every show.
    void Init();
    /// Bound to the screen's tap control: starts play.
    void OnTap();

    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override
    {
        refs.Need("m_finger", m_finger);
        refs.Need("m_fingerInitPos", m_fingerInitPos);
        refs.Need("m_fingerTarget", m_fingerTarget);
    }

    // Set by the template.
    Snow::Transform* m_finger = nullptr;
    Snow::Transform* m_fingerInitPos = nullptr;
    Snow::Transform* m_fingerTarget = nullptr;

protected:
    void Tick(float dt) override;
    void OnDisable() override;
};
