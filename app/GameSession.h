#pragma once

#include "app/BesideSession.h"
#include "app/CommandLine.h"
#include "app/LevelRewatch.h"
#include "app/PlatformFactory.h"
#include "app/ReplayLink.h"
#include "app/RunRecorder.h"
#include "engine/store/DataDirLock.h"
#include "game/autoplay/CrowdHold.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AutoplayBot;

namespace Snow
{
class Engine;
class Platform;
}

/// One run of the program: opens the player's data folder, the analytics file and the platform, starts
/// the asked scene, plays frames until the asked number of frames or level runs is reached (or the window
/// closes), prints a line per level run and writes the report.
class GameSession
{
public:
    explicit GameSession(RunOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Runs to the end and answers the process exit status: 0 when the run completed.
    int Run();
    /// `Run` in three parts, for a host that drives the frames itself (a browser's frame callback):
    /// `Begin` opens the session (false: it could not, exit status 2), `Step` plays one frame and answers
    /// whether another is due, `End` writes what a finished run writes and answers the exit status.
    bool Begin();
    bool Step();
    int End();

    /// Whether the run gets the developer tools: windowed, and asked for with `--dev` or in the pattern tool.
    static bool UsesDeveloperTools(const RunOptions& options, const std::string& scene);

    /// A headless level run longer than this is taken as stuck. [Units: seconds of simulated time]
    static constexpr float kStuckRunSeconds = 900.0f;
    /// A headless run in which no level starts for this long is taken as stuck. [Units: seconds]
    static constexpr float kStuckStartSeconds = 120.0f;

private:
    bool Open();
    /// The window or virtual screen the options ask for.
    PlatformRequest PlatformAsked() const;
    /// Whether the asked safe area leaves something of a `width` x `height` screen; prints why not.
    bool SafeAreaFits(int width, int height) const;
    /// The window or the virtual screen, with the asked safe area; none, with the reason printed, if the
    /// safe area leaves nothing of it.
    std::unique_ptr<Snow::Platform> OpenPlatform();
    /// Whether the output files asked for may be written: none of them is the save, and a recording has a
    /// place to go. Prints why not.
    bool OutputsAllowed(const std::vector<std::filesystem::path>& dataDirs) const;
    /// Makes the data folder and takes its lock, waiting for it with `--wait`; false, with the reason
    /// printed, when it cannot be had.
    bool LockDataDir(const std::filesystem::path& dataDir);
    /// The analytics file of the data folder, with the level runs followed on the way.
    void OpenAnalytics();
    /// A new engine on `platform` with `scene` loaded (and the developer tools where asked for).
    bool StartEngine(std::unique_ptr<Snow::Platform> platform, const std::string& scene);
    /// The finish screen asked to show the level just played: the live session is parked while the session
    /// beside it shows the level (see `BesideSession`). The player's data is saved and left alone meanwhile;
    /// the replay plays in a data folder of its own.
    void WatchLevelReplay();
    /// Says in the log whether the session beside played the levels it completed as they were played live.
    void CompareWatchedRuns();
    bool Finished() const;
    /// Draws one more frame and writes it to the screenshot file; false, with the reason printed, if not.
    bool TakeScreenshot();
    /// Why the screenshot could not be written, in a few words.
    std::string ScreenshotFailure() const;
    void Close();

    RunOptions m_options;
    std::uint64_t m_seed = 0;
    RunRecorder m_recorder;
    ReplayLink m_replay;
    std::unique_ptr<Snow::Engine> m_engine;
    std::unique_ptr<AutoplayBot> m_bot;
    std::optional<CrowdHold> m_crowdHold;
    std::filesystem::path m_dataDir;
    Snow::DataDirLock m_lock;
    LevelRewatch m_rewatch;
    std::unique_ptr<BesideSession> m_beside;
    std::size_t m_runsCompared = 0;
    bool m_watchAsked = false;
    float m_secondsWithoutRun = 0.0f;
    bool m_waitsForLevels = false;
    int m_status = 0;
};
