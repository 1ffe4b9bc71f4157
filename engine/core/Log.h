#pragma once

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
};

/// The engine's log on spdlog. Texts are written unchanged; warnings and errors never stop the game.
class Log
{
public:
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
    /// Logs a caught exception as an error line.
    static void Exception(const std::exception& e);

    /// Lowest level written to the console (default Info; tests and soak runs may raise it).
    static void SetConsoleLevel(LogLevel level);
    /// Errors and warnings written since start (for run summaries).
    static int ErrorCount();
    static int WarningCount();
};

/// Captures every log line while alive, for assertions in tests.
class LogCapture
{
public:
    struct Line
    {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    /// Whether some line at `level` equals `text` exactly.
    bool Has(LogLevel level, std::string_view text) const;
    /// Lines at `level` or above.
    int Count(LogLevel atLeast) const;
    void Clear() { m_lines.clear(); }

    /// Engine only: called by the log for each line.
    void Append(LogLevel level, std::string_view text) { m_lines.push_back({level, std::string(text)}); }

private:
    std::vector<Line> m_lines;
};

}  // namespace Snow
