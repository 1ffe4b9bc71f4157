#include "game/flow/LevelReport.h"

#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/crowd/PlayerController.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/FinishUI.h"
#include "game/ui/MainGameUIMgr.h"

int LevelReport::CrowdSize()
{
    PlayerController* player = PlayerController::Instance();
    return player ? player->GetAvatarCount() : 0;
}

float LevelReport::CrowdSpeed()
{
    PlayerController* player = PlayerController::Instance();
    return player ? player->GetPlayerSpeed() : 0.0f;
}

std::vector<int> LevelReport::CoursePatterns()
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    return mgr ? mgr->CoursePatterns() : std::vector<int>{};
}

int LevelReport::Bonus()
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    return mgr ? mgr->AddReward() : 0;
}

int LevelReport::Stars()
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    return mgr ? mgr->Stars() : 0;
}

std::optional<int> LevelReport::FinishScreenReward()
{
    MainGameUIMgr* ui = MainGameUIMgr::Instance();
    UIWindow* window = ui ? ui->FindUI(Consts::UI::FinishUI) : nullptr;
    if (!window || !window->Actived())
        return std::nullopt;
    const FinishUI* screen = window->GetSceneObject().GetComponent<FinishUI>();
    return screen ? std::optional<int>(screen->TargetCoin()) : std::nullopt;
}

int LevelReport::Coins()
{
    return Quarn::Singleton<PlayerDataMgr>::Instance()->Coin();
}

int LevelReport::PooledObjects()
{
    auto* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    int total = 0;
    for (const MainGameMgr::PoolSize& pool : MainGameMgr::Pools())
        if (pools->HasPool(pool.name))
            total += static_cast<int>(pools->GetAllObjs(pool.name).size());
    return total - pools->MadeAhead();
}

int LevelReport::SceneObjects(const Snow::Scene& scene)
{
    const int made = static_cast<int>(scene.ObjectCount());
    if (!Quarn::Singleton<Quarn::Pool::PoolManager>::Has())
        return made;
    return made - Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->MadeAheadSceneObjects();
}

std::string LevelReport::Outfit()
{
    return std::string(OutfitWardrobe::Worn().id);
}

int LevelReport::OwnedOutfits()
{
    return OutfitWardrobe::OwnedCount();
}
