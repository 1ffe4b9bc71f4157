#pragma once

#include "app/LevelRun.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

/// Follows the level runs of the game from outside it: the analytics calls mark each start and end, and a
/// look at the game's `LevelReport` after every frame picks up the crowd, the bonus, the finish screen and
/// its answer. A run ends when its finish screen opens, and is complete once that screen has been answered.
class RunRecorder
{
public:
    /// Called once for each run as it ends, with its number (from 1) and what it came to so far: whoever
    /// plays may leave on the finish screen and never answer it.
    std::function<void(int number, const LevelRun&)> onRunEnded;
    /// Called with each completed run.
    std::function<void(const LevelRun&)> onRunCompleted;

    /// A level started (from the analytics call); `level` is its number as text.
    void OnGameStarted(std::string_view level);
    /// The current run was won or lost (from the analytics call).
    void OnGameFinished(bool won, int score);
    /// After every frame, with its simulated duration in seconds.
    void AfterFrame(float dt);

    /// Runs completed so far, in order.
    const std::vector<LevelRun>& Runs() const { return m_runs; }
    int Completed() const { return static_cast<int>(m_runs.size()); }
    /// Whether a level has started and its finish screen is not answered yet.
    bool InRun() const { return m_current.has_value(); }
    /// Whether the run in progress was won or lost already (its finish screen may still be open).
    bool RunEnded() const { return m_current.has_value() && m_ended; }
    /// Simulated seconds of the run in progress (0 between runs).
    float CurrentRunSeconds() const { return m_current ? m_current->seconds : 0.0f; }

private:
    void Complete();
    /// The run in progress with what is taken at its end filled in as of now.
    LevelRun Snapshot() const;
    void NotifyEnded();

    using Clock = std::chrono::steady_clock;
    std::optional<LevelRun> m_current;
    Clock::time_point m_started;
    bool m_ended = false;
    bool m_screenShown = false;
    bool m_endNotified = false;
    std::vector<LevelRun> m_runs;
};
