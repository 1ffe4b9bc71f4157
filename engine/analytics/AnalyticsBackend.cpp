#include "engine/analytics/AnalyticsBackend.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace Snow
{

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, Clock clock)
    : m_file(std::move(file)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return std::chrono::system_clock::now(); };
}

JsonLinesAnalytics::~JsonLinesAnalytics()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string JsonLinesAnalytics::FormatTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Floor division, so times before the epoch still get milliseconds in 0..999.
    std::int64_t seconds = ms / 1000;
    std::int64_t millis = ms % 1000;
    if (millis < 0)
    {
        millis += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[40];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

std::string JsonLinesAnalytics::StartedLine(std::chrono::system_clock::time_point time,
                                            std::string_view level)
{
    // An ordered object keeps the members in the order the log readers expect.
    nlohmann::ordered_json j;
    j["time"] = FormatTime(time);
    j["event"] = "game_started";
    j["level"] = std::string(level);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonLinesAnalytics::FinishedLine(std::chrono::system_clock::time_point time, bool won, int score,
                                             std::string_view level)
{
    nlohmann::ordered_json j;
    j["time"] = FormatTime(time);
    j["event"] = "game_finished";
    j["won"] = won;
    j["score"] = score;
    j["level"] = std::string(level);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalytics::GameStarted(std::string_view level)
{
    Append(StartedLine(m_clock(), level));
}

void JsonLinesAnalytics::GameFinished(bool won, int score, std::string_view level)
{
    Append(FinishedLine(m_clock(), won, score, level));
}

void JsonLinesAnalytics::Append(const std::string& line)
{
    auto failed = [this](const char* what, int error)
    {
        // One error line per run of failures, so a full disk does not flood the log.
        if (!m_failing)
            Log::Error("[Analytics] - Could not {0} \"{1}\": {2}", what, m_file.string(),
                       std::strerror(error));
        m_failing = true;
    };
    if (m_fd < 0)
    {
        m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (m_fd < 0)
        {
            failed("open", errno);
            return;
        }
        m_newLineFirst = EndsMidLine(m_file);
    }
    // One write of the whole line, so concurrent appenders never interleave inside a line. A file left
    // mid-line by a crash gets that line closed first, so this event starts on a line of its own.
    const std::string data = (m_newLineFirst ? "\n" : "") + line + "\n";
    const ssize_t written = ::write(m_fd, data.data(), data.size());
    if (written != static_cast<ssize_t>(data.size()))
    {
        failed("write", written < 0 ? errno : ENOSPC);
        if (written > 0)
        {
            // Close the torn line so the next event starts on a line of its own.
            [[maybe_unused]] const ssize_t ignored = ::write(m_fd, "\n", 1);
        }
        return;
    }
    m_newLineFirst = false;
    m_failing = false;
}

bool JsonLinesAnalytics::EndsMidLine(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char last = '\n';
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const bool read = size > 0 && ::pread(fd, &last, 1, size - 1) == 1;
    ::close(fd);
    return read && last != '\n';
}

}  // namespace Snow
