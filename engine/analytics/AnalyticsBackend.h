#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{

/// Where analytics events go. Implementations never throw; they log their failures.
class AnalyticsBackend
{
public:
    virtual ~AnalyticsBackend() = default;
    virtual void GameStarted(std::string_view level) = 0;
    virtual void GameFinished(bool won, int score, std::string_view level) = 0;
};

/// Appends one JSON object a line to a file, with the event time in UTC to the millisecond:
/// `{"time":"2026-12-23T12:00:00.000Z","event":"game_started","level":"1"}` and
/// `{"time":"...","event":"game_finished","won":true,"score":12,"level":"1"}`.
/// A full disk or an unwritable file logs an error (once until a write succeeds again) and loses the event.
class JsonLinesAnalytics : public AnalyticsBackend
{
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// Writes to `file`, opened for appending on the first event; `clock` stamps events (default: now).
    explicit JsonLinesAnalytics(std::filesystem::path file, Clock clock = {});
    ~JsonLinesAnalytics() override;

    void GameStarted(std::string_view level) override;
    void GameFinished(bool won, int score, std::string_view level) override;

    /// The JSON line (without its newline) for a game-started event at `time`.
    static std::string StartedLine(std::chrono::system_clock::time_point time, std::string_view level);
    /// The JSON line (without its newline) for a game-finished event at `time`.
    static std::string FinishedLine(std::chrono::system_clock::time_point time, bool won, int score,
                                    std::string_view level);
    /// `time` as "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC.
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    void Append(const std::string& line);
    /// Whether `file` is not empty and its last byte is not a line end.
    static bool EndsMidLine(const std::filesystem::path& file);

    std::filesystem::path m_file;
    Clock m_clock;
    int m_fd = -1;
    bool m_failing = false;
    /// The file ended mid-line when it was opened: the next write closes that line first.
    bool m_newLineFirst = false;
};

/// Keeps every call in memory, for tests.
class MemoryAnalytics : public AnalyticsBackend
{
public:
    struct Event
    {
        /// "game_started" or "game_finished".
        std::string event;
        std::string level;
        bool won = false;
        int score = 0;
    };

    void GameStarted(std::string_view level) override
    {
        m_events.push_back({"game_started", std::string(level)});
    }
    void GameFinished(bool won, int score, std::string_view level) override
    {
        m_events.push_back({"game_finished", std::string(level), won, score});
    }

    const std::vector<Event>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

private:
    std::vector<Event> m_events;
};

}  // namespace Snow
