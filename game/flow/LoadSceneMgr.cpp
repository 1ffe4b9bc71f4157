#include "game/flow/LoadSceneMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/LoadingTransitionMgr.h"

namespace
{
constexpr float kFadeTime = 0.6f;
}

void LoadSceneMgr::Load(const std::string& sceneName, std::function<void()> finishCb)
{
    auto load = [sceneName, cb = std::move(finishCb)]
    {
        if (cb)
            cb();
        Snow::Scene::Current().LoadScene(sceneName);
        if (LoadingTransitionMgr* overlay = LoadingTransitionMgr::Instance())
            overlay->PlayFadeOut(Snow::Color::Black(), kFadeTime, nullptr);
    };
    LoadingTransitionMgr* overlay = LoadingTransitionMgr::Instance();
    if (!overlay)
    {
        Snow::Log::Warning("[LoadSceneMgr] - No fade overlay; loading \"{0}\" without a fade.", sceneName);
        load();
        return;
    }
    overlay->PlayFadeIn(Snow::Color::Black(), kFadeTime, std::move(load));
}
