#pragma once

#include "engine/analytics/AnalyticsBackend.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Snow
{

/// The analytics service: the game reports the start of every level and the end of every run. Until a
/// backend is set, calls go nowhere; `Open(dataDir)` appends them to `analytics.jsonl` in that folder.
/// A backend that fails logs an error; the game goes on.
///
///     Analytics::Open(dataDir);
///     Analytics::GameStarted("1");
///     Analytics::GameFinished(true, 12, "1");
class Analytics
{
public:
    /// Name of the event file inside the data folder.
    static constexpr const char* FileName = "analytics.jsonl";

    /// Writes events as JSON lines to `analytics.jsonl` in `dataDir` (folder created if missing).
    static void Open(const std::filesystem::path& dataDir);
    /// Replaces the backend; null drops events.
    static void SetBackend(std::unique_ptr<AnalyticsBackend> backend);
    /// Swaps in a memory backend and answers it, for tests.
    static MemoryAnalytics& UseMemoryBackend();
    /// Drops the backend (events go nowhere).
    static void Close() { SetBackend(nullptr); }
    /// The backend in use, or null.
    static AnalyticsBackend* Backend();

    /// A level started; `level` is its number as decimal text.
    static void GameStarted(std::string_view level);
    /// A run ended, won or lost, with its score; `level` is the level number as decimal text.
    static void GameFinished(bool won, int score, std::string_view level);
};

}  // namespace Snow
