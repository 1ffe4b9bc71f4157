#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>

/// Changes scenes behind a black fade. Reach it through `Quarn::Singleton<LoadSceneMgr>`.
class LoadSceneMgr : public Snow::Component
{
public:
    /// Fades to black over 0.6 s, runs `finishCb` (may be empty) while the screen is black, loads
    /// `sceneName` and fades back over 0.6 s.
    void Load(const std::string& sceneName, std::function<void()> finishCb);
};
