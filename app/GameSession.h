#pragma once

#include "app/CommandLine.h"
#include "app/LevelRewatch.h"
#include "app/ReplayLink.h"
#include "app/RunRecorder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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
    /// The analytics file of the data folder, with the level runs followed on the way.
    void OpenAnalytics();
    /// A new engine on `platform` with `scene` loaded (and the developer tools where asked for).
    bool StartEngine(std::unique_ptr<Snow::Platform> platform, const std::string& scene);
    /// The finish screen asked to show the level just played: see `LevelRewatch`. The player's data is
    /// saved and left alone meanwhile; the replay plays in a data folder of its own.
    void WatchLevelReplay();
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
    std::filesystem::path m_dataDir;
    LevelRewatch m_rewatch;
    bool m_watchAsked = false;
    float m_secondsWithoutRun = 0.0f;
    bool m_waitsForLevels = false;
    int m_status = 0;
};
