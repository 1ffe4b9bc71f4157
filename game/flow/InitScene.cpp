#include "game/flow/InitScene.h"

#include "framework/events/Singleton.h"
#include "game/base/Consts.h"
#include "game/flow/LoadSceneMgr.h"
#include "game/flow/QuarnLogo.h"

#include <string>

void InitScene::OnStart()
{
    if (m_logo)
        m_logo->Play([this] { OnLogoFinish(); });
    else
        OnLogoFinish();
}

void InitScene::OnLogoFinish()
{
    Quarn::Singleton<LoadSceneMgr>::Instance()->Load(std::string(Consts::Scene::MainGame), nullptr);
}
