/*
 * Passes game events on to a single backend shared by the whole process, and drops them while none
 * is set. Open and UseMemoryBackend both install theirs through SetBackend, which destroys the one
 * before.
 */
#include "engine/analytics/Analytics.h"

#include "engine/core/Log.h"

#include <system_error>

namespace Snow
{

namespace
{

std::unique_ptr<AnalyticsBackend>& Current()
{
    static std::unique_ptr<AnalyticsBackend> backend;
    return backend;
}

}  // namespace

void Analytics::Open(const std::filesystem::path& dataDir)
{
    std::error_code ec;
    // The error_code overload reports failure without throwing; the backend is installed even
    // then.
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        Log::Error("[Analytics] - Could not make the folder \"{0}\": {1}", dataDir.string(), ec.message());
    SetBackend(std::make_unique<JsonLinesAnalytics>(dataDir / FileName));
}

void Analytics::SetBackend(std::unique_ptr<AnalyticsBackend> backend)
{
    Current() = std::move(backend);
}

MemoryAnalytics& Analytics::UseMemoryBackend()
{
    auto memory = std::make_unique<MemoryAnalytics>();
    // Taken before the move empties the pointer; it dangles once another backend is set.
    MemoryAnalytics& ref = *memory;
    SetBackend(std::move(memory));
    return ref;
}

AnalyticsBackend* Analytics::Backend()
{
    return Current().get();
}

void Analytics::GameStarted(std::string_view level)
{
    if (AnalyticsBackend* b = Current().get())
        b->GameStarted(level);
}

void Analytics::GameFinished(bool won, int score, std::string_view level)
{
    if (AnalyticsBackend* b = Current().get())
        b->GameFinished(won, score, level);
}

}  // namespace Snow
