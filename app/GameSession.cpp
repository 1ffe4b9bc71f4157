#include "app/GameSession.h"

#include "app/OutputPath.h"
#include "app/PlatformFactory.h"
#include "app/RecordingAnalytics.h"
#include "app/RunReport.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SessionState.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/store/DataDir.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/window/DevGui.h"
#include "framework/utils/ShuffleUtility.h"
#include "game/audio/SoundDirector.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/base/Consts.h"
#include "game/base/ReplayOffer.h"
#include "game/content/GameContent.h"
#include "tools/devtools/DeveloperTools.h"
#include "tools/patterneditor/PatternEditorScene.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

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
    return ReplayLink::IsPlayerScene(scene);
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
    // The player's folder as asked for, before a replay points the run at a folder of its own: outputs
    // must keep off the real save either way.
    const std::filesystem::path playerDir =
        m_options.dataDir.empty() ? Snow::DefaultDataDir() : std::filesystem::path(m_options.dataDir);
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

    // Everything that can refuse the run is asked before the data folder is touched.
    RegisterGameContent();
    RegisterPatternEditorScene(m_options.pattern > 0 ? m_options.pattern : 1);
    const std::string scene = m_options.scene.empty() ? "Startup" : m_options.scene;
    if (!Snow::Scene::HasScene(scene))
    {
        std::cerr << "snowcrowd: unknown scene \"" << scene << "\"\n";
        return false;
    }
    for (const auto& [flag, given] :
         {std::pair{"--levels", m_options.levels > 0}, {"--crowd", m_options.crowd > 0}})
        if (given && !PlaysLevels(scene))
        {
            std::cerr << "snowcrowd: the scene \"" << scene << "\" plays no level runs; " << flag
                      << " needs the scene Startup or MainGame\n";
            return false;
        }
    // A replay plays only the game's own scenes, so a recording of another would be refused when played.
    if (!m_options.recordFile.empty() && !ReplayLink::IsPlayerScene(scene))
    {
        std::cerr << "snowcrowd: --record records the game itself (the scene Startup or MainGame), not \""
                  << scene << "\"\n";
        return false;
    }
    if (!OutputsAllowed({playerDir, dataDir}))
        return false;
    if (!SafeAreaFits(PlatformAsked().width, PlatformAsked().height))
        return false;
    m_waitsForLevels = m_options.levels > 0;

    // The folder is held before the window opens: a copy that waits for it waits without a window that
    // answers nothing.
    if (!LockDataDir(dataDir))
        return false;
    std::unique_ptr<Snow::Platform> platform = OpenPlatform();
    if (!platform)
        return false;
    m_dataDir = dataDir;
    Snow::PlayerPrefs::Open(dataDir);
    m_replay.ApplyPlayerData();
    OpenAnalytics();
    m_recorder.onRunEnded = [](int number, const LevelRun& run)
    { std::cout << SummaryLine(number, run) << std::endl; };
    m_recorder.onRunCompleted = [this](const LevelRun&) { m_replay.OnLevelRun(); };
    if (!StartEngine(std::move(platform), scene))
        return false;

    if (m_options.autoplay)
    {
        const std::optional<AutoplayBot::Skill> skill = AutoplayBot::SkillNamed(m_options.bot);
        AutoplayBot::Settings bot = AutoplayBot::ForSkill(skill.value_or(AutoplayBot::Skill::Careful));
        bot.seed = m_seed;
        bot.watchReplays = m_options.watchReplays;
        m_bot = std::make_unique<AutoplayBot>(bot);
        m_engine->SetInputDriver([bot = m_bot.get()] { bot->Drive(); });
    }
    if (!m_replay.Attach(*m_engine, m_options, m_seed, dataDir, replayError))
    {
        std::cerr << "snowcrowd: " << replayError << "\n";
        return false;
    }
    if (m_options.crowd > 0)
        m_crowdHold.emplace(m_options.crowd);
    // A replay would play the level without the skiers the hold added.
    if (m_replay.OffersLevelReplays() && !m_crowdHold)
        ReplayOffer::Set([this] { m_watchAsked = true; });
    return true;
}

PlatformRequest GameSession::PlatformAsked() const
{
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
    return request;
}

std::unique_ptr<Snow::Platform> GameSession::OpenPlatform()
{
    std::string note;
    std::unique_ptr<Snow::Platform> platform = MakePlatform(PlatformAsked(), note);
    if (!note.empty())
        std::cerr << "snowcrowd: " << note << "\n";
    if (platform->IsHeadless())
        m_options.headless = true;
    // The screen a window got may differ from the one asked for.
    if (!SafeAreaFits(Snow::Screen::Width(), Snow::Screen::Height()))
        return nullptr;
    if (m_options.safeArea)
        Snow::Screen::SetSafeArea(*m_options.safeArea->On(Snow::Screen::Width(), Snow::Screen::Height()));
    if (m_options.mute)
    {
        Snow::AudioSystem::SetMuted(true);
        SoundDirector::SetMutedFromStart(true);
    }
    return platform;
}

bool GameSession::SafeAreaFits(int width, int height) const
{
    if (!m_options.safeArea || m_options.safeArea->On(width, height))
        return true;
    std::cerr << "snowcrowd: --safe-area leaves nothing of the " << width << "x" << height << " screen\n";
    return false;
}

bool GameSession::OutputsAllowed(const std::vector<std::filesystem::path>& dataDirs) const
{
    namespace fs = std::filesystem;
    for (const auto& [flag, file] : {std::pair<const char*, std::string>{"--report", m_options.reportFile},
                                     {"--record", m_options.recordFile},
                                     {"--screenshot", m_options.screenshotFile}})
    {
        if (file.empty())
            continue;
        if (const std::string save = OntoTheSave(file, dataDirs); !save.empty())
        {
            std::cerr << "snowcrowd: " << flag << " would write over the save: " << save
                      << "; nothing was written\n";
            return false;
        }
    }
    // The report and the screenshot say at the end why they could not be written; a recording is
    // written from the first frame on, so its place must be fit for it now.
    if (m_options.recordFile.empty())
        return true;
    const fs::path target = ResolveLinks(m_options.recordFile);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    std::string why;
    if (const std::string what = NotAFile(target); !what.empty())
        why = fmt::format("\"{0}\" is {1}, not a file", target.string(), what);
    else if (!fs::is_directory(folder, ec))
        why = fmt::format("the folder \"{0}\" does not exist", folder.string());
    if (why.empty())
        return true;
    std::cerr << "snowcrowd: cannot record: " << why << "; nothing was written\n";
    return false;
}

bool GameSession::LockDataDir(const std::filesystem::path& dataDir)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
    {
        std::cerr << "snowcrowd: cannot use the data folder \"" << dataDir.string() << "\": " << ec.message()
                  << "\n";
        return false;
    }
    std::string error;
    const auto waiting = [&dataDir]
    {
        std::cerr << "snowcrowd: another copy of the game uses the data folder \"" << dataDir.string()
                  << "\"; waiting for it to close\n";
    };
    if (!m_lock.Acquire(dataDir, m_options.wait, error, waiting))
    {
        std::cerr << "snowcrowd: " << error << "\n";
        return false;
    }
    return true;
}

void GameSession::OpenAnalytics()
{
    Snow::Analytics::SetBackend(std::make_unique<RecordingAnalytics>(
        std::make_unique<Snow::JsonLinesAnalytics>(m_dataDir / Snow::Analytics::FileName), m_recorder));
}

bool GameSession::StartEngine(std::unique_ptr<Snow::Platform> platform, const std::string& scene)
{
    m_engine = std::make_unique<Snow::Engine>(std::move(platform));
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
    return true;
}

void GameSession::WatchLevelReplay()
{
    const std::optional<LevelRewatch::Span> span = m_rewatch.LastLevel();
    std::string error;
    std::optional<Replay> replay = span ? m_replay.Snapshot(error) : std::nullopt;
    if (!replay)
    {
        Snow::Log::Warning("No replay of the last level to show{0}{1}", error.empty() ? "" : ": ", error);
        return;
    }
    Snow::Log::Info("Showing the replay of the last level (frames {0} to {1} of {2})", span->start, span->end,
                    replay->frames.size());
    // A level watched twice lies behind the session beside already: only a new one can show it again.
    if (m_beside && !m_beside->CanShow(*replay, *span))
    {
        Snow::Log::Info("The level was shown before: the replay starts the session over");
        m_beside.reset();
        m_runsCompared = 0;
    }
    if (!m_beside)
    {
        const std::filesystem::path scratch = ReplayLink::MakeScratchDataDir();
        if (scratch.empty())
        {
            Snow::Log::Error("Cannot show the replay: no temporary data folder");
            return;
        }
        m_beside = std::make_unique<BesideSession>(scratch, m_seed);
    }
    // Everything the player has is on the disk before the live session is parked.
    Snow::PlayerPrefs::Save();
    Snow::PlayerPrefs::Close();
    Snow::Analytics::UseMemoryBackend();
    m_replay.Recorder().Pause();
    Snow::SessionState live;
    live.Park();
    const LevelRewatch::Played played = m_beside->Show(m_engine->GetPlatform(), *replay, *span);
    live.Resume();

    // Back to live play, which stands where it was when the player asked.
    Snow::PlayerPrefs::Open(m_dataDir);
    OpenAnalytics();
    m_replay.Recorder().Resume();
    if (!played.open)
        m_engine->RequestQuit();
    Snow::Log::Info("Back to the game after the replay, which ran {0} frames", played.frames);
    CompareWatchedRuns();
}

void GameSession::CompareWatchedRuns()
{
    const std::vector<LevelRun>& again = m_beside->Runs();
    const std::vector<LevelRun>& live = m_recorder.Runs();
    for (; m_runsCompared < again.size() && m_runsCompared < live.size(); ++m_runsCompared)
    {
        const LevelRun& run = live[m_runsCompared];
        if (const std::string differs = BesideSession::Difference(run, again[m_runsCompared]); !differs.empty())
            Snow::Log::Error("The replay played run {0} (level {1}) differently from the game: {2}",
                             m_runsCompared + 1, run.level, differs);
        else
            Snow::Log::Info("The replay played run {0} (level {1}) as the game did", m_runsCompared + 1, run.level);
    }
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
    if (!Begin())
        return 2;
    while (Step())
    {
    }
    return End();
}

bool GameSession::Begin()
{
    if (!Open())
        return false;
    if (m_options.headless && m_options.frames <= 0 && m_options.levels <= 0 && !m_replay.Replaying())
        m_options.frames = kDefaultHeadlessFrames;
    return true;
}

bool GameSession::Step()
{
    if (Finished())
        return false;
    if (m_crowdHold)
        m_crowdHold->BeforeFrame();
    m_engine->Tick();
    m_recorder.AfterFrame(Snow::Time::DeltaTime());
    m_rewatch.AfterFrame(m_replay.Recorder().Frames(), m_recorder.InRun(), m_recorder.RunEnded());
    // A replay asked for in a replay changes nothing: the replay is on screen already.
    if (std::exchange(m_watchAsked, false) && !m_replay.Replaying())
    {
        WatchLevelReplay();
        // The replay ran the very tap that asked for it once more.
        m_watchAsked = false;
    }
    if (!m_options.headless && !m_replay.Replaying() && !m_crowdHold &&
        Snow::Input::GetKeyDown(Snow::KeyCode::R) && !Snow::Input::TextInputWanted())
        m_replay.ToggleFile();

    // A headless run has nobody to rescue it: give up with a clear line rather than run forever. A
    // replay ends with its frames.
    if (!m_options.headless || m_replay.Replaying())
        return true;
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
        m_status = kExitStuck;
        return false;
    }
    return true;
}

int GameSession::End()
{
    int status = m_status;
    if (m_options.levels > 0 && m_recorder.Completed() < m_options.levels && status == 0)
    {
        std::cerr << "snowcrowd: stopped after " << m_recorder.Completed() << " of " << m_options.levels
                  << " level runs\n";
        status = kExitFailed;
    }
    m_replay.Stop();
    if (const std::string& error = m_replay.Recorder().FileError(); !error.empty())
    {
        std::cerr << "snowcrowd: the replay \"" << m_replay.Recorder().Path() << "\" could not be written whole: "
                  << error << "\n";
        status = status ? status : kExitFailed;
    }
    // A run whose progress stayed in memory has lost it now, and whoever started it must hear so.
    Snow::PlayerPrefs::Save();
    if (const std::string& problem = Snow::PlayerPrefs::SaveProblem(); !problem.empty())
    {
        std::cerr << "snowcrowd: progress cannot be saved to \"" << m_dataDir.string()
                  << "\": " << problem << "\n";
        status = status ? status : kExitFailed;
    }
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
    ReplayOffer::Set(nullptr);
    m_engine.reset();
    m_bot.reset();
    Snow::Analytics::Close();
    Snow::PlayerPrefs::Close();
    // With the player's store closed: the session beside writes only into its own as it goes.
    m_beside.reset();
}
