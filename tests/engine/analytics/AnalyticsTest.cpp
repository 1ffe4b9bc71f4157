#include "engine/analytics/Analytics.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Snow;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::system_clock;

namespace
{

// 2026-12-23T12:00:00Z
const system_clock::time_point kNoon = system_clock::time_point(std::chrono::seconds(1798027200));

std::vector<std::string> ReadLines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsFileTest : public ::testing::Test
{
protected:
    AnalyticsFileTest() : m_dir(fs::temp_directory_path() / ("snow-analytics-" + std::to_string(getpid())))
    {
        fs::remove_all(m_dir);
    }
    ~AnalyticsFileTest() override
    {
        Analytics::Close();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    LogCapture m_log;
};

}  // namespace

TEST(JsonLinesAnalytics, WritesTheEventLinesExactly)
{
    EXPECT_EQ(JsonLinesAnalytics::StartedLine(kNoon, "1"),
              R"({"time":"2026-12-23T12:00:00.000Z","event":"game_started","level":"1"})");
    EXPECT_EQ(
        JsonLinesAnalytics::FinishedLine(kNoon + milliseconds(7), true, 12, "1"),
        R"({"time":"2026-12-23T12:00:00.007Z","event":"game_finished","won":true,"score":12,"level":"1"})");
    EXPECT_EQ(
        JsonLinesAnalytics::FinishedLine(kNoon, false, 0, "37"),
        R"({"time":"2026-12-23T12:00:00.000Z","event":"game_finished","won":false,"score":0,"level":"37"})");
    // Whatever the level text holds, the line stays one valid JSON object.
    const std::string odd = JsonLinesAnalytics::StartedLine(kNoon, "a\"b\n\xff");
    EXPECT_EQ(odd.find('\n'), std::string::npos);
    EXPECT_TRUE(nlohmann::json::accept(odd));
}

TEST(JsonLinesAnalytics, FormatsTimesInUtcToTheMillisecond)
{
    struct Case
    {
        system_clock::time_point time;
        const char* text;
    };
    const Case cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {kNoon + milliseconds(999), "2026-12-23T12:00:00.999Z"},
        {kNoon + std::chrono::hours(12) - milliseconds(1), "2026-12-23T23:59:59.999Z"},
        {system_clock::time_point{} - milliseconds(1), "1969-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonLinesAnalytics::FormatTime(c.time), c.text);
}

TEST_F(AnalyticsFileTest, AppendsOneLinePerCallAcrossRuns)
{
    Analytics::Open(m_dir);
    Analytics::GameStarted("1");
    Analytics::GameFinished(true, 12, "1");
    Analytics::Open(m_dir);  // a later run appends to the same file
    Analytics::GameStarted("2");
    Analytics::Close();

    const auto lines = ReadLines(m_dir / Analytics::FileName);
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["event"], "game_started");
    EXPECT_EQ(first["level"], "1");
    EXPECT_EQ(second["event"], "game_finished");
    EXPECT_EQ(second["won"], true);
    EXPECT_EQ(second["score"], 12);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], "2");
    EXPECT_EQ(first["time"].get<std::string>().size(), std::string("2026-12-23T12:00:00.000Z").size());
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
}

TEST_F(AnalyticsFileTest, ALineLeftUnfinishedByACrashIsClosedBeforeTheNextEvent)
{
    fs::create_directories(m_dir);
    const std::string torn = R"({"event":"game_started","time":"2026-12-23T12:00:00.000Z","le)";
    std::ofstream(m_dir / Analytics::FileName, std::ios::binary) << torn;
    Analytics::Open(m_dir);
    Analytics::GameStarted("4");
    Analytics::GameStarted("5");
    Analytics::Close();
    const auto lines = ReadLines(m_dir / Analytics::FileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], torn);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["level"], "4");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["level"], "5");
}

TEST_F(AnalyticsFileTest, AFullDiskOrAnUnwritableFileLogsAndGoesOn)
{
    fs::create_directories(m_dir);
    std::ofstream(m_dir / "blocker") << "a file where a folder should be";
    const fs::path targets[] = {"/dev/full", m_dir / "blocker" / "analytics.jsonl"};
    for (const fs::path& target : targets)
    {
        m_log.Clear();
        Analytics::SetBackend(std::make_unique<JsonLinesAnalytics>(target));
        EXPECT_NO_THROW(Analytics::GameStarted("1"));
        EXPECT_NO_THROW(Analytics::GameFinished(false, 3, "1"));
        EXPECT_EQ(m_log.Count(LogLevel::Error), 1) << target;  // once per run of failures, not per event
    }
}

TEST(Analytics, TheMemoryBackendRecordsTheCalls)
{
    Analytics::Close();
    Analytics::GameStarted("9");  // no backend: dropped quietly
    MemoryAnalytics& memory = Analytics::UseMemoryBackend();
    Analytics::GameStarted("3");
    Analytics::GameFinished(false, 40, "3");
    ASSERT_EQ(memory.Events().size(), 2u);
    EXPECT_EQ(memory.Events()[0].event, "game_started");
    EXPECT_EQ(memory.Events()[0].level, "3");
    EXPECT_EQ(memory.Events()[1].event, "game_finished");
    EXPECT_FALSE(memory.Events()[1].won);
    EXPECT_EQ(memory.Events()[1].score, 40);
    EXPECT_EQ(Analytics::Backend(), &memory);
    Analytics::Close();
}
