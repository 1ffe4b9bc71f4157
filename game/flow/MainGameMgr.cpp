#include "game/flow/MainGameMgr.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SessionState.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/events/EventListener.h"
#include "framework/pools/PoolManager.h"
#include "framework/timers/TimerManager.h"
#include "game/base/Consts.h"
#include "game/base/GameEventSender.h"
#include "game/course/CourseKinds.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/crowd/SnowBank.h"
#include "game/data/PlayerDataMgr.h"
#include "game/data/Saturating.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/objects/Animal.h"
#include "game/objects/FinalReward.h"
#include "game/objects/FinalRewardCreator.h"
#include "game/objects/PoolReserve.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/StartUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr float kFadeTime = 0.6f;
constexpr float kRewardDebutDelay = 0.2f;
constexpr float kFinishUIDelay = 1.5f;
constexpr float kWinSlideTime = 0.4f;
// How far behind the last bonus block the crowd may ski before the level ends without it. [world units]
constexpr float kPastBonusRow = 6.0f;
// Coins a won level earns on top of its bonus blocks, times the level's number.
constexpr int kRewardPerLevel = 100;

PlayerDataMgr& PlayerData()
{
    return *Quarn::Singleton<PlayerDataMgr>::Instance();
}

// Timer callbacks may outlive the scene; each re-checks that the manager is still there.
void After(float seconds, std::function<void()> action)
{
    Quarn::Singleton<Quarn::Timer::TimerManager>::Instance()->Add(
        seconds, [action = std::move(action)](const std::any&) { action(); });
}
}  // namespace

MainGameMgr::MainGameMgr() : m_eventListener(std::make_unique<Quarn::Event::EventListener>()) {}

MainGameMgr::~MainGameMgr() = default;

void MainGameMgr::OnStart()
{
    m_eventListener->ListenForEvent(
        EventId(EGameEventTypes::ON_TRIGGER_TREE),
        [this](const std::any& data) { return OnTriggerTree(data); }, false, 0);
    m_eventListener->ListenForEvent(
        EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM),
        [this](const std::any& data) { return OnAvatarLeaveTeam(data); }, false, 0);
    PlayerData().Init();
    AdjustCamSize();
    PutBoundary();
    ResetAll();
}

void MainGameMgr::OnDestroy()
{
    BankReward();
    if (m_eventListener)
    {
        m_eventListener->Destroy();
        m_eventListener.reset();
    }
}

void MainGameMgr::ChangeState(GameState state)
{
    m_state = state;
    switch (state)
    {
        case GameState::Init:
            Init();
            break;
        case GameState::Play:
            Play();
            break;
        case GameState::Finish:
            Finish();
            break;
        case GameState::Failed:
            Failed();
            break;
        case GameState::BonusFinish:
            break;
    }
}

void MainGameMgr::ResetAll()
{
    BankReward();
    StopAnimals();
    Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->RecoverAllPools();
    if (m_playerCtrl)
        m_playerCtrl->Reset();
    if (MainCamera* cam = MainCamera::Instance())
        cam->Reset();

    m_currentFeverNum = 0;
    Snow::Scene& scene = GetSceneObject().GetScene();
    for (const Snow::Ref<Snow::SceneObject>& root : m_patternRoots)
        if (Snow::SceneObject* obj = root.Get())
            scene.Destroy(obj);
    m_animals.clear();
    m_patternRoots.clear();
    m_addReward = 0;
    m_gameTime = 0.0f;
    m_runProgress = 0.0f;
    ChangeState(GameState::Init);
}

const std::vector<MainGameMgr::PoolSize>& MainGameMgr::Pools()
{
    using R = Consts::Resource;
    static const std::vector<PoolSize> pools = []
    {
        std::vector<PoolSize> all = {{R::LandingEffect, 10}};
        for (const CourseKindInfo& kind : kCourseKinds)
            if (kind.poolSize > 0)
                all.push_back({kind.templateName, kind.poolSize});
        for (const PoolSize& rest : {PoolSize{R::FinishLine, 1}, PoolSize{R::HumanDisappearEffect, 10},
                                     PoolSize{R::FinalReward, 15}, PoolSize{R::FinalLastReward, 1}})
            all.push_back(rest);
        return all;
    }();
    return pools;
}

bool MainGameMgr::PoolsMade()
{
    return Quarn::Singleton<Quarn::Pool::PoolManager>::Has() &&
           s_poolsMadeIn == Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
}

void MainGameMgr::InitPools()
{
    if (PoolsMade())
        return;
    Quarn::Pool::PoolManager* pools = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    [[maybe_unused]] static const bool kept = (Snow::SessionState::Keep(s_poolsMadeIn), true);
    s_poolsMadeIn = pools;
    for (const PoolSize& pool : Pools()) pools->InitPool(pool.name, pool.size);
}

void MainGameMgr::Init()
{
    InitPools();
    if (m_loadingTransitionObj)
        m_loadingTransitionObj->GetSceneObject().SetActive(m_isDebug);

    m_stars.Begin();
    m_lastStars = 0;
    PlayerDataMgr& data = PlayerData();
    if (m_isDebug && m_DebugLevel != 0)
        data.SetMapLevel(m_DebugLevel);
    const int level = data.MapLevel();
    if (m_snowLevelTxt)
        m_snowLevelTxt->SetText(fmt::format("Level {0}", level));

    if (m_hud)
    {
        m_hud->UpdateUI();
        m_hud->VisibleCoin(true);
        m_hud->VisibleHighScore(true);
        m_hud->VisibleScoreTxt(false);
    }

    const float speed =
        Snow::Mathf::Clamp(m_playerMinSpeed + (level - 1) * 0.1f, m_playerMinSpeed, m_playerMaxSpeed);
    if (m_playerCtrl)
    {
        m_playerCtrl->SetInitSpeed(speed);
        m_playerCtrl->Init(m_playerInitPos);
    }

    ChangeColor();
    CreateMap();
    // What play can take from the pools is made now, with the course, not in the frame that takes it.
    PoolReserve::Make(m_playerCtrl ? m_playerCtrl->GetAvatarCount() : 0, -std::numeric_limits<float>::infinity());

    if (MainGameUIMgr* ui = MainGameUIMgr::Instance())
    {
        m_levelProgressUI = ui->ShowUI<LevelProgressUI>(std::string(Consts::UI::LevelProgressUI));
        if (m_levelProgressUI)
            m_levelProgressUI->Init(level, level + 1);
        if (StartUI* start = ui->ShowUI<StartUI>(std::string(Consts::UI::StartUI)))
            start->Init();
    }

    Snow::Analytics::GameStarted(std::to_string(level));
}

void MainGameMgr::OnStartUITap()
{
    SendGameEvent(EGameEventTypes::ON_CLICK_BUTTON);
    m_state = GameState::Play;
    Play();
    if (MainGameUIMgr* ui = MainGameUIMgr::Instance())
        ui->CloseUI(std::string(Consts::UI::StartUI));
    if (m_levelProgressUI)
        m_levelProgressUI->PlayAnim();
}

void MainGameMgr::Play()
{
    for (Animal* animal : m_animals) animal->StartAI();
    if (m_hud)
    {
        m_hud->VisibleCoin(false);
        m_hud->VisibleHighScore(false);
        m_hud->UpdateScore(m_currentScore);
        m_hud->VisibleScoreTxt(true);
    }
}

void MainGameMgr::Tick(float dt)
{
    BankReward();
    if (m_state == GameState::Finish)
        EndIfPastTheBonusRow();
    if (m_state != GameState::Play)
        return;
    SampleStars(dt);
    MainCamera* cam = MainCamera::Instance();
    if (Snow::Transform* target = cam ? cam->GetTarget() : nullptr; target && m_levelProgressUI)
    {
        // A finish line at the very start of the course leaves nothing to measure: count it as reached.
        const float ratio =
            m_finishLinePosZ != 0.0f ? (m_finishLinePosZ - target->Position().z) / m_finishLinePosZ : 0.0f;
        m_runProgress = 1.0f - Snow::Mathf::Clamp01(std::isfinite(ratio) ? ratio : 0.0f);
        m_levelProgressUI->UpdateProgress(m_runProgress);
    }
    if (m_isDebug)
    {
        m_gameTime += dt;
        if (m_debugTimeTxt)
            m_debugTimeTxt->SetText(fmt::format("{0}", m_gameTime));
    }
}

Quarn::Event::OptionalEventResult MainGameMgr::OnTriggerTree(const std::any&)
{
    if (m_state != GameState::Play)
        return std::nullopt;
    m_currentFeverNum = SaturatingAdd(m_currentFeverNum, 1);
    m_currentScore = SaturatingAdd(m_currentScore, m_currentFeverNum);
    if (m_hud)
        m_hud->UpdateScore(m_currentScore);
    return std::nullopt;
}

Quarn::Event::OptionalEventResult MainGameMgr::OnAvatarLeaveTeam(const std::any&)
{
    m_currentFeverNum = 0;
    return std::nullopt;
}

void MainGameMgr::OnFinishLine()
{
    if (m_state != GameState::Play)
        return;
    if (m_patternMgr && m_builtPatterns == 0)
    {
        // Nothing of the course could be built: crossing the line of an empty slope earns nothing and the
        // save stays on this level.
        Snow::Log::Error("[MainGameMgr] - Level {0} has no course; reaching its finish line does not win it.",
                         PlayerData().MapLevel());
        ChangeState(GameState::Failed);
        return;
    }
    m_state = GameState::Finish;
    Finish();
}

void MainGameMgr::Finish()
{
    PlayerDataMgr& data = PlayerData();
    Snow::Analytics::GameFinished(true, m_currentScore, std::to_string(data.MapLevel()));
    const int completed = data.MapLevel();
    data.AdvanceMapLevel();
    // The reward is banked as it is earned, the level's part with the level and each block as it is taken, so
    // a player who quits before the finish screen's button loses nothing the game has shown.
    data.AddCoin(completed * kRewardPerLevel);
    data.ResetMapData();
    data.ChangeColor();
    StopAnimals();
    if (m_levelProgressUI)
    {
        m_levelProgressUI->UpdateProgress(1.0f);
        m_levelProgressUI->VisibleGotImg(true);
    }
    if (data.MaxScore() < m_currentScore)
        data.SetMaxScore(m_currentScore);
    m_stars.OnFinishLine(m_playerCtrl ? m_playerCtrl->GetAvatarCount() : 0);
    SendGameEvent(EGameEventTypes::ON_FINISH_LINE);
    // Only a row that still lies ahead of the crowd can be missed.
    MainCamera* cam = MainCamera::Instance();
    Snow::Transform* leader = cam ? cam->GetTarget() : nullptr;
    m_bonusRowAhead = m_finalRewardCreator && !m_finalRewardCreator->Rewards().empty() && leader &&
                      leader->Position().z < LastBonusBlockZ();

    Snow::Ref<MainGameMgr> self(this);
    After(kRewardDebutDelay,
          [self]
          {
              if (MainGameMgr* mgr = self.Get(); mgr && mgr->m_finalRewardCreator)
                  mgr->m_finalRewardCreator->DebutFinalRewards();
          });
}

void MainGameMgr::Failed()
{
    PlayerDataMgr& data = PlayerData();
    data.ChangeColor();
    Snow::Analytics::GameFinished(false, m_currentScore, std::to_string(data.MapLevel()));
    StopAnimals();
    // The failure screen says how far the run got, though the score itself starts again from nothing.
    const int score = m_currentScore;
    const float progress = m_runProgress;
    m_currentScore = 0;
    SendGameEvent(EGameEventTypes::ON_LEVEL_FAILED);

    Snow::Ref<MainGameMgr> self(this);
    After(kFinishUIDelay,
          [self, score, progress]
          {
              if (MainGameMgr* mgr = self.Get())
              {
                  mgr->ShowFinishUI(0, false);
                  if (MainGameUIMgr* ui = MainGameUIMgr::Instance())
                      if (UIWindow* window = ui->FindUI(Consts::UI::FinishUI))
                          if (FinishUI* finish = window->GetSceneObject().GetComponent<FinishUI>())
                              finish->ShowHowFar(score, progress);
              }
          });
}

void MainGameMgr::OnBonusFinish(Avatar* avatar, FinalReward* finalReward)
{
    m_state = GameState::BonusFinish;
    if (avatar)
    {
        if (finalReward)
        {
            Snow::Transform& at = avatar->GetTransform();
            const Snow::Vector3 block = finalReward->GetTransform().Position();
            Snow::Tweens::Move(at, Snow::Vector3(block.x, at.Position().y, block.z), kWinSlideTime);
            if (MainCamera* cam = MainCamera::Instance())
                cam->FocusOnWinAvatar(block);
        }
        avatar->PlayAnim(PlayerAnim::Win);
    }

    Snow::Ref<MainGameMgr> self(this);
    After(kFinishUIDelay,
          [self]
          {
              MainGameMgr* mgr = self.Get();
              if (!mgr)
                  return;
              if (mgr->m_hud)
                  mgr->m_hud->VisibleCoin(true);
              // MapLevel was raised at the finish line, so this is 100 times the level just completed.
              mgr->ShowFinishUI(
                  SaturatingAdd(mgr->m_addReward, (PlayerData().MapLevel() - 1) * kRewardPerLevel), true);
          });
}

void MainGameMgr::ShowFinishUI(int reward, bool isWin)
{
    BankReward();
    if (MainGameUIMgr* ui = MainGameUIMgr::Instance())
    {
        m_lastStars = LevelStars::Rate(m_stars.Current(isWin));
        if (FinishUI* finish = ui->ShowUI<FinishUI>(std::string(Consts::UI::FinishUI)))
        {
            finish->Init(reward, isWin);
            finish->ShowStars(m_lastStars);
        }
    }
}

void MainGameMgr::SampleStars(float dt)
{
    if (!m_playerCtrl)
        return;
    // Where the banks' faces stand, whichever side each was built for; without a bank nothing is held.
    float left = -std::numeric_limits<float>::infinity();
    float right = std::numeric_limits<float>::infinity();
    for (Snow::SceneObject* boundary : {m_boundaryLeft, m_boundaryRight})
        if (const SnowBank* bank = boundary ? boundary->GetComponentInChildren<SnowBank>() : nullptr)
        {
            if (bank->m_side > 0.0f)
                right = bank->InnerFaceX();
            else
                left = bank->InnerFaceX();
        }
    m_stars.Sample(dt, m_playerCtrl->Avatars(), left, right);
}

float MainGameMgr::LastBonusBlockZ() const
{
    if (!m_finalRewardCreator || m_finalRewardCreator->Rewards().empty())
        return 0.0f;
    return m_finalRewardCreator->Rewards().back()->GetTransform().Position().z;
}

void MainGameMgr::EndIfPastTheBonusRow()
{
    // Skiers that steer round every block would ski on for ever and the level would never end: once the
    // whole crowd is past the last block, the level ends as if an obstacle had taken the last skier.
    const float endZ = LastBonusBlockZ() + kPastBonusRow;
    const PlayerController* player = m_playerCtrl;
    if (!m_bonusRowAhead || !player || player->GetAvatarCount() == 0)
        return;
    Avatar* last = nullptr;
    for (Avatar* avatar : player->Avatars())
    {
        if (avatar->GetTransform().Position().z < endZ)
            return;
        last = avatar;
    }
    OnBonusFinish(last, nullptr);
}

void MainGameMgr::AddFinalReward(int reward)
{
    m_addReward = SaturatingAdd(m_addReward, reward);
    // Banked with the frame's tick, before anything is drawn: a crowd running into the row takes hundreds
    // of blocks, and a store write apiece (a commit and a checkpoint) made the bonus run's frames the
    // dearest of the level.
    if (reward > 0)
        m_unbankedReward = SaturatingAdd(m_unbankedReward, reward);
    // Every block of a row is worth more than the one before it, so its value tells which one was reached.
    if (m_finalRewardCreator)
    {
        const auto& row = m_finalRewardCreator->Rewards();
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i]->Data().Reward == reward)
                m_stars.OnBlockReached(static_cast<int>(i), static_cast<int>(row.size()));
    }
}

void MainGameMgr::BankReward()
{
    if (m_unbankedReward == 0)
        return;
    PlayerData().AddCoin(m_unbankedReward);
    m_unbankedReward = 0;
}

void MainGameMgr::RegisterAnimal(Animal* animal)
{
    if (animal && std::find(m_animals.begin(), m_animals.end(), animal) == m_animals.end())
        m_animals.push_back(animal);
}

void MainGameMgr::StopAnimals()
{
    for (Animal* animal : m_animals) animal->Stop();
}

void MainGameMgr::RestartLevel()
{
    if (m_state != GameState::Play)
        return;
    // Given up is lost: reported as a failed run, but with no failure screen, straight to the new start.
    Snow::Analytics::GameFinished(false, m_currentScore, std::to_string(PlayerData().MapLevel()));
    StopAnimals();
    m_currentScore = 0;
    m_state = GameState::Failed;
    RebuildThroughFade();
}

void MainGameMgr::OnContinueNextLevel()
{
    if (MainGameUIMgr* ui = MainGameUIMgr::Instance())
        ui->CloseUI(std::string(Consts::UI::FinishUI));
    RebuildThroughFade();
}

void MainGameMgr::RebuildThroughFade()
{
    Snow::Ref<MainGameMgr> self(this);
    auto rebuild = [self]
    {
        MainGameMgr* mgr = self.Get();
        if (!mgr)
            return;
        mgr->ResetAll();
        if (LoadingTransitionMgr* overlay = LoadingTransitionMgr::Instance())
            overlay->PlayFadeOut(Snow::Color::Black(), kFadeTime, nullptr);
    };
    // A game scene opened on its own (not through the start-up scene, not in debug mode) has no live
    // overlay; the level is then rebuilt without the fade.
    LoadingTransitionMgr* overlay = LoadingTransitionMgr::Instance();
    if (overlay)
        overlay->PlayFadeIn(Snow::Color::Black(), kFadeTime, rebuild);
    else
        rebuild();
}
