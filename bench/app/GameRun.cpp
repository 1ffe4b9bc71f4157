#include "bench/app/GameRun.h"

#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/store/PlayerPrefs.h"
#include "game/autoplay/CrowdHold.h"
#include "game/base/Consts.h"
#include "game/content/GameContent.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/UIWindow.h"

#include <unistd.h>
#include <cmath>
#include <stdexcept>
#include <string>

namespace SnowBench
{

GameRun::GameRun(int level)
    : m_dataDir(std::filesystem::temp_directory_path() / ("snowcrowd-bench-" + std::to_string(::getpid())))
{
    Snow::Log::SetConsoleLevel(Snow::LogLevel::Error);
    Snow::Random::Seed(7);
    RegisterGameContent();
    std::filesystem::remove_all(m_dataDir);
    Snow::PlayerPrefs::Open(m_dataDir);
    Snow::PlayerPrefs::SetInt("PLAYER_MAP_LEVEL_KEY", level);
    Snow::Analytics::UseMemoryBackend();
    m_engine = std::make_unique<Snow::Engine>(std::make_unique<Snow::HeadlessPlatform>(1080, 1920));
    if (!m_engine->GetScene().LoadSceneNow("MainGame"))
        throw std::runtime_error("the game scene did not load");
    m_engine->Tick();
    m_mgr = MainGameMgr::Instance();
    m_ctrl = PlayerController::Instance();
    if (!m_mgr || !m_ctrl)
        throw std::runtime_error("the game scene has no game manager or player controller");
    // The finish screen's button closes the finish screen; in play it was loaded before it was pressed.
    if (MainGameUIMgr* ui = MainGameUIMgr::Instance())
    {
        ui->ShowUI<UIWindow>(Consts::UI::FinishUI);
        ui->CloseUI(Consts::UI::FinishUI);
    }
}

GameRun::~GameRun()
{
    Snow::Input::Reset();
    m_engine.reset();
    Snow::Analytics::Close();
    Snow::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

void GameRun::Fill(int crowd)
{
    CrowdHold::Fill(*m_ctrl, crowd);
}

void GameRun::FillAmong(int crowd)
{
    CrowdHold::FillAmong(*m_ctrl, crowd);
}

void GameRun::Start()
{
    m_mgr->OnStartUITap();
    Snow::Input::SetRawPointer({540.0f, 900.0f});
    Snow::Input::SetRawButton(0, true);
    m_frame = 0;
}

void GameRun::Frame()
{
    const float t = static_cast<float>(m_frame++) * (1.0f / 60.0f);
    Snow::Input::SetRawPointer({540.0f + 60.0f * std::sin(t * 0.9f), 900.0f});
    m_engine->Tick();
}

void GameRun::Step()
{
    m_engine->Tick();
}

void GameRun::Rebuild()
{
    Snow::Input::SetRawButton(0, false);
    m_mgr->OnContinueNextLevel();
    m_engine->Tick();
}

void GameRun::Restart(int crowd)
{
    Rebuild();
    Fill(crowd);
    Start();
}

void GameRun::RestartWaiting(int crowd)
{
    Rebuild();
    Fill(crowd);
}

int GameRun::CrowdSize() const
{
    return m_ctrl->GetAvatarCount();
}

GameState GameRun::State() const
{
    return m_mgr->State();
}

}  // namespace SnowBench
