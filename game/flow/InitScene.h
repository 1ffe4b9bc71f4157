#pragma once

#include "engine/scene/Component.h"

namespace Quarn
{
class QuarnLogo;
}

/// Drives the start-up scene: plays the logo, then loads the game scene behind a fade.
class InitScene : public Snow::Component
{
public:
    // Set by the scene.
    Quarn::QuarnLogo* m_logo = nullptr;

protected:
    void OnStart() override;

private:
    void OnLogoFinish();
};
