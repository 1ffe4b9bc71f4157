#include "app/GameSession.h"

#include "app/PlatformFactory.h"
#include "app/RecordingAnalytics.h"
#include "app/RunReport.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/store/DataDir.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/window/DevGui.h"
#include "framework/utils/ShuffleUtility.h"
#include "game/audio/SoundDirector.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/content/GameContent.h"
#include "game/flow/Consts.h"
#include "tools/devtools/DeveloperTools.h"
#include "tools/patterneditor/PatternEditorScene.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace
{
constexpr long kDefaultHeadlessFrames = 600;
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;
constexpr int kExitStuck = 3;
constexpr int kExitFailed = 1;

// Only the game's own scenes play level runs; the demo scenes have none to wait for.
bool PlaysLevels(const std::string& scene)
{
    return scene == "Startup" || scene == Consts::Scene::MainGame;
}
}  // namespace

bool GameSession::UsesDeveloperTools(const RunOptions& options, const std::string& scene)
{
    // The pattern tool is a developer's tool through and through; a player's game has none of them.
    return !options.headless && (options.dev || scene == "PatternEditor");
}

GameSession::GameSession(RunOptions options) : m_options(std::move(options)) {}

GameSession::~GameSession()
{
    Close();
}

bool GameSession::Open()
{
    std::string replayError;
    if (!m_replay.Prepare(m_options, replayError))
    {
        std::cerr << "snowcrowd: cannot replay: " << replayError << "\n";
        return false;
    }
    m_seed = m_options.seedGiven
                 ? m_options.seed
                 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Snow::Random::Seed(m_seed);
    // Shuffles draw from a generator of their own; seeding it here makes a seeded run replay them too.
    Quarn::Utils::ShuffleUtility::SeedFromEngineRandom();

    const std::filesystem::path dataDir =
        m_options.dataDir.empty() ? Snow::DefaultDataDir() : std::filesystem::path(m_options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
    {
        std::cerr << "snowcrowd: cannot use the data folder \"" << dataDir.string() << "\": " << ec.message()
                  << "\n";
        return false;
    }
    Snow::PlayerPrefs::Open(dataDir);
    m_replay.ApplyPlayerData();
    Snow::Analytics::SetBackend(std::make_unique<RecordingAnalytics>(
        std::make_unique<Snow::JsonLinesAnalytics>(dataDir / Snow::Analytics::FileName), m_recorder));
    m_recorder.onRunCompleted = [this](const LevelRun& run)
    {
        std::cout << SummaryLine(m_recorder.Completed(), run) << std::endl;
        m_replay.OnLevelRun();
    };

    PlatformRequest request;
    request.headless = m_options.headless;
    request.width = m_options.width;
    request.height = m_options.height;
    request.fps = m_options.fps;
    request.fpsGiven = m_options.fpsGiven;
    if (m_options.headless && !m_options.sizeGiven)
    {
        request.width = kHeadlessWidth;
        request.height = kHeadlessHeight;
    }
    std::string note;
    std::unique_ptr<Snow::Platform> platform = MakePlatform(request, note);
    if (!note.empty())
        std::cerr << "snowcrowd: " << note << "\n";
    if (platform->IsHeadless())
        m_options.headless = true;
    if (m_options.safeArea)
    {
        const std::optional<Snow::Rect> safe =
            m_options.safeArea->On(Snow::Screen::Width(), Snow::Screen::Height());
        if (!safe)
        {
            std::cerr << "snowcrowd: --safe-area leaves nothing of the " << Snow::Screen::Width() << "x"
                      << Snow::Screen::Height() << " screen\n";
            return false;
        }
        Snow::Screen::SetSafeArea(*safe);
    }

    if (m_options.mute)
    {
        Snow::AudioSystem::SetMuted(true);
        SoundDirector::SetMutedFromStart(true);
    }
    RegisterGameContent();
    RegisterPatternEditorScene(m_options.pattern > 0 ? m_options.pattern : 1);
    m_engine = std::make_unique<Snow::Engine>(std::move(platform));
    const std::string scene = m_options.scene.empty() ? "Startup" : m_options.scene;
    if (!Snow::Scene::HasScene(scene))
    {
        std::cerr << "snowcrowd: unknown scene \"" << scene << "\"\n";
        return false;
    }
    if (m_options.levels > 0 && !PlaysLevels(scene))
    {
        std::cerr << "snowcrowd: the scene \"" << scene
                  << "\" plays no level runs; --levels needs the scene Startup or MainGame\n";
        return false;
    }
    m_waitsForLevels = m_options.levels > 0;
    if (!m_engine->GetScene().LoadSceneNow(scene))
    {
        std::cerr << "snowcrowd: the scene \"" << scene << "\" could not be loaded\n";
        return false;
    }
    // Before the first frame, so the overlay and the screenshot key work from the start.
    if (UsesDeveloperTools(m_options, scene))
    {
        AddDeveloperTools(m_engine->GetScene());
        // The frame-rate overlay is for developers: in the game it stays hidden until F1. The pattern editor's
        // panel lives on the same developer GUI, so there it shows from the start.
        Snow::DevGui::SetVisible(scene == "PatternEditor");
    }

    if (m_options.autoplay)
    {
        AutoplayBot::Settings bot;
        bot.seed = m_seed;
        m_bot = std::make_unique<AutoplayBot>(bot);
        m_engine->SetInputDriver([bot = m_bot.get()] { bot->Drive(); });
    }
    if (!m_replay.Attach(*m_engine, m_options, m_seed, dataDir, replayError))
    {
        std::cerr << "snowcrowd: " << replayError << "\n";
        return false;
    }
    return true;
}

bool GameSession::Finished() const
{
    if (m_engine->QuitRequested() || m_replay.ReplayDone())
        return true;
    if (m_options.levels > 0 && m_recorder.Completed() >= m_options.levels)
        return true;
    return m_options.frames > 0 && m_engine->FramesRun() >= m_options.frames;
}

int GameSession::Run()
{
    if (!Open())
        return 2;
    if (m_options.headless && m_options.frames <= 0 && m_options.levels <= 0 && !m_replay.Replaying())
        m_options.frames = kDefaultHeadlessFrames;

    int status = 0;
    while (!Finished())
    {
        m_engine->Tick();
        m_recorder.AfterFrame(Snow::Time::DeltaTime());
        if (!m_options.headless && !m_replay.Replaying() && Snow::Input::GetKeyDown(Snow::KeyCode::R) &&
            !Snow::Input::TextInputWanted())
            m_replay.ToggleFile();

        // A headless run has nobody to rescue it: give up with a clear line rather than run forever. A
        // replay ends with its frames.
        if (!m_options.headless || m_replay.Replaying())
            continue;
        m_secondsWithoutRun = m_recorder.InRun() ? 0.0f : m_secondsWithoutRun + Snow::Time::DeltaTime();
        // Waiting for level runs that never start counts only when level runs were asked for, which only
        // the game's own scenes play.
        const bool noStart = m_waitsForLevels && m_secondsWithoutRun > kStuckStartSeconds;
        if (m_recorder.CurrentRunSeconds() > kStuckRunSeconds || noStart)
        {
            std::cerr << "snowcrowd: the game made no progress for "
                      << (m_recorder.InRun() ? kStuckRunSeconds : kStuckStartSeconds)
                      << " simulated seconds (" << m_recorder.Completed()
                      << " level runs completed); stopping\n";
            status = kExitStuck;
            break;
        }
    }
    if (m_options.levels > 0 && m_recorder.Completed() < m_options.levels && status == 0)
    {
        std::cerr << "snowcrowd: stopped after " << m_recorder.Completed() << " of " << m_options.levels
                  << " level runs\n";
        status = kExitFailed;
    }
    m_replay.Stop();
    Snow::Log::Info("Ran {0} frames", m_engine->FramesRun());
    if (!m_options.screenshotFile.empty() && !TakeScreenshot())
        status = status ? status : kExitFailed;

    if (!m_options.reportFile.empty())
    {
        std::string error;
        if (!WriteReport(m_options.reportFile, m_seed, m_recorder.Runs(), error))
        {
            std::cerr << "snowcrowd: " << error << "\n";
            status = status ? status : kExitFailed;
        }
    }
    return status;
}

bool GameSession::TakeScreenshot()
{
    // The picture is of one more frame, drawn after the run's last one.
    bool saved = false;
    m_engine->SetAfterDraw(
        [this, &saved] {
            saved =
                m_engine->GetScene().GetSystem<Snow::RenderSystem>().SaveScreenshot(m_options.screenshotFile);
        });
    m_engine->Tick();
    m_engine->SetAfterDraw(nullptr);
    if (!saved)
        std::cerr << "snowcrowd: no screenshot written to \"" << m_options.screenshotFile << "\" ("
                  << ScreenshotFailure() << ")\n";
    return saved;
}

std::string GameSession::ScreenshotFailure() const
{
    if (m_options.headless)
        return "a screenshot needs a window";
    namespace fs = std::filesystem;
    const fs::path file = m_options.screenshotFile;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return "that is a folder";
    if (!fs::is_directory(folder, ec))
        return fmt::format("the folder \"{0}\" does not exist", folder.string());
    if (::access(folder.c_str(), W_OK) != 0)
        return fmt::format("the folder \"{0}\" cannot be written: {1}", folder.string(), std::strerror(errno));
    return "the picture could not be read back or written; see the log";
}

void GameSession::Close()
{
    m_engine.reset();
    m_bot.reset();
    Snow::Analytics::Close();
    Snow::PlayerPrefs::Close();
}
