#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace Snow
{

namespace
{
std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> captures;
    return captures;
}

int g_errors = 0;
int g_warnings = 0;

spdlog::logger& Logger()
{
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("snowcrowd", sink);
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level)
    {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text)
{
    if (level == LogLevel::Error)
        ++g_errors;
    else if (level == LogLevel::Warning)
        ++g_warnings;
    for (LogCapture* c : Captures())
        c->Append(level, text);
    Logger().log(ToSpd(level), "{}", text);
}

void Log::Exception(const std::exception& e) { Write(LogLevel::Error, e.what()); }

void Log::SetConsoleLevel(LogLevel level) { Logger().set_level(ToSpd(level)); }

int Log::ErrorCount() { return g_errors; }
int Log::WarningCount() { return g_warnings; }

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture()
{
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Has(LogLevel level, std::string_view text) const
{
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const Line& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(LogLevel atLeast) const
{
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [&](const Line& l) { return l.level >= atLeast; }));
}

}  // namespace Snow
