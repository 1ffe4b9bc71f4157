#pragma once

#include "engine/scene/Component.h"
#include "game/base/Wired.h"

namespace Quarn
{
class QuarnLogo;
}

/// Drives the start-up scene: plays the logo, then loads the game scene behind a fade.
class InitScene : public Snow::Component, public Wired
{
public:
    /// The references its template or scene must set (see `Wired`).
    void DeclareRequired(RequiredRefs& refs) const override { refs.Need("m_logo", m_logo); }

    // Set by the scene.
    Quarn::QuarnLogo* m_logo = nullptr;

protected:
    void OnStart() override;

private:
    void OnLogoFinish();
};
