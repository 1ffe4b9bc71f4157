#include "app/RunRecorder.h"

#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/crowd/PlayerController.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/Consts.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/FinishUI.h"
#include "game/ui/MainGameUIMgr.h"

#include <algorithm>
#include <charconv>

namespace
{
constexpr int kLastFixedLevel = 10;

FinishUI* ShownFinishScreen()
{
    MainGameUIMgr* ui = MainGameUIMgr::Instance();
    UIWindow* window = ui ? ui->FindUI(Consts::UI::FinishUI) : nullptr;
    return window && window->Actived() ? window->GetSceneObject().GetComponent<FinishUI>() : nullptr;
}

int CrowdSize()
{
    PlayerController* player = PlayerController::Instance();
    return player ? player->GetAvatarCount() : 0;
}

int PooledObjects()
{
    using R = Consts::Resource;
    auto* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    int total = 0;
    for (std::string_view name :
         {R::LandingEffect, R::Human, R::TreeRoot, R::SlopePlatform, R::Animal, R::GrowthPlatform,
          R::FinishLine, R::HumanDisappearEffect, R::FinalReward, R::FinalLastReward})
        if (pools->HasPool(name))
            total += static_cast<int>(pools->GetAllObjs(name).size());
    return total;
}
}  // namespace

void RunRecorder::OnGameStarted(std::string_view level)
{
    // Without a fade the next level starts in the very frame of the answer, before AfterFrame sees it.
    if (m_current)
        Complete();

    LevelRun run;
    std::from_chars(level.data(), level.data() + level.size(), run.level);
    if (PlayerController* player = PlayerController::Instance())
        run.speed = player->GetPlayerSpeed();
    if (run.level <= kLastFixedLevel)
        run.patterns = {run.level};
    else
        run.patterns = Quarn::Singleton<PlayerDataMgr>::Instance()->GetMapData().PatternIdxs;
    run.crowdMax = CrowdSize();
    m_current = std::move(run);
    m_started = Clock::now();
    m_ended = false;
    m_screenShown = false;
}

void RunRecorder::OnGameFinished(bool won, int score)
{
    if (!m_current || m_ended)
        return;
    m_ended = true;
    m_current->won = won;
    m_current->score = score;
    m_current->crowdAtFinish = won ? CrowdSize() : 0;
}

void RunRecorder::AfterFrame(float dt)
{
    if (!m_current)
        return;
    LevelRun& run = *m_current;
    ++run.frames;
    run.seconds += dt;
    if (!m_ended)
        run.crowdMax = std::max(run.crowdMax, CrowdSize());
    else if (MainGameMgr* mgr = MainGameMgr::Instance(); mgr && run.won)
        run.bonus = mgr->AddReward();

    if (FinishUI* screen = ShownFinishScreen())
    {
        m_screenShown = true;
        run.reward = screen->TargetCoin();
    }
    else if (m_screenShown)
    {
        Complete();
    }
}

void RunRecorder::Complete()
{
    LevelRun run = std::move(*m_current);
    m_current.reset();
    run.coins = Quarn::Singleton<PlayerDataMgr>::Instance()->Coin();
    run.wallMs = std::chrono::duration<float, std::milli>(Clock::now() - m_started).count();
    if (Snow::Scene* scene = Snow::Scene::CurrentOrNull())
        run.objects = static_cast<int>(scene->ObjectCount());
    run.pooled = PooledObjects();
    m_runs.push_back(std::move(run));
    if (onRunCompleted)
        onRunCompleted(m_runs.back());
}
