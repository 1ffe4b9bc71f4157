#include "app/RunReport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

LevelRun SampleRun()
{
    LevelRun r;
    r.level = 1;
    r.patterns = {1};
    r.speed = 13.0f;
    r.won = true;
    r.score = 12;
    r.bonus = 450;
    r.reward = 550;
    r.coins = 550;
    r.crowdMax = 23;
    r.crowdAtFinish = 15;
    r.frames = 1234;
    r.seconds = 20.566667f;
    r.wallMs = 81.2345f;
    return r;
}

// The documented form, member for member and in order, numbers written as a reader expects them.
TEST(RunReport, WritesTheDocumentedForm)
{
    LevelRun second = SampleRun();
    second.level = 11;
    second.patterns = {12, 17, 28, 11, 20, 21, 26, 15, 13};
    second.speed = 14.0f;
    second.won = false;
    second.reward = 0;
    const std::string text = ReportJson(7, {SampleRun(), second});

    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(j["seed"], 7);
    ASSERT_EQ(j["runs"].size(), 2u);
    // The documented members lead, in order; figures for other tools may follow them.
    std::vector<std::string> keys;
    for (const auto& [key, value] : j["runs"][0].items()) keys.push_back(key);
    const std::vector<std::string> documented = {"level",  "patterns", "speed", "won",      "score",
                                                 "bonus",  "reward",   "coins", "crowdMax", "crowdAtFinish",
                                                 "frames", "seconds",  "wallMs", "stars"};
    ASSERT_GE(keys.size(), documented.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(documented.size())),
              documented);
    EXPECT_EQ(j["runs"][1]["patterns"].size(), 9u);
    EXPECT_EQ(j["runs"][1]["won"], false);
    // Floats are written short and with their point: 13.0, not 13; 20.57 and 81.2, not long tails.
    EXPECT_NE(text.find("\"speed\": 13.0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"seconds\": 20.57"), std::string::npos) << text;
    EXPECT_TRUE(text.find("\"wallMs\": 81.2,") != std::string::npos ||
                text.find("\"wallMs\": 81.2\n") != std::string::npos)
        << text;
    EXPECT_NE(text.find("\"speed\": 14.0"), std::string::npos) << text;
}

TEST(RunReport, AnEmptyRunListIsStillAReport)
{
    const nlohmann::json j = nlohmann::json::parse(ReportJson(3, {}));
    EXPECT_EQ(j["seed"], 3);
    EXPECT_TRUE(j["runs"].is_array());
    EXPECT_TRUE(j["runs"].empty());
}

TEST(RunReport, WritesIntoNewFoldersAndReportsAnUnwritablePath)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "snowcrowd-report-test" / "a" / "b";
    std::filesystem::remove_all(dir.parent_path().parent_path());
    std::string error;
    ASSERT_TRUE(WriteReport(dir / "r.json", 1, {SampleRun()}, error)) << error;
    std::ifstream in(dir / "r.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(text.str())["runs"][0]["reward"], 550);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "r.json") << "nothing left beside the report";

    // A folder where the file should be: no report, a reason, nothing left behind.
    std::filesystem::create_directories(dir / "taken");
    EXPECT_FALSE(WriteReport(dir / "taken", 1, {SampleRun()}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("a folder"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    std::filesystem::remove_all(dir.parent_path().parent_path());
}

// What is at the path stays what it was: a named pipe or a device is refused (a reader on the pipe
// would block the game, and a device node must never become a file); a link gets its target rewritten.
TEST(RunReport, RefusesPipesAndDevicesAndFollowsALinkToItsFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("snowcrowd-report-kinds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;

    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(WriteReport(dir / "pipe", 1, {SampleRun()}, error));
    EXPECT_NE(error.find("a named pipe"), std::string::npos) << error;
    EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);

    EXPECT_FALSE(WriteReport("/dev/null", 1, {SampleRun()}, error));
    EXPECT_NE(error.find("a device"), std::string::npos) << error;
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);

    // A link to a pipe is refused as the pipe is.
    fs::create_symlink(dir / "pipe", dir / "to-pipe");
    EXPECT_FALSE(WriteReport(dir / "to-pipe", 1, {SampleRun()}, error));

    fs::create_directories(dir / "reports");
    std::ofstream(dir / "reports" / "last.json") << "old";
    fs::create_symlink("reports/last.json", dir / "latest");
    ASSERT_TRUE(WriteReport(dir / "latest", 4, {SampleRun()}, error)) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "latest")));
    std::ifstream in(dir / "reports" / "last.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(nlohmann::json::parse(text.str())["seed"], 4);
    fs::remove_all(dir);
}

TEST(RunReport, SummaryLineNamesTheRunsFigures)
{
    const std::string line = SummaryLine(3, SampleRun());
    for (const char* part : {"run 3", "level 1", "won", "score 12", "bonus 450", "reward 550", "coins 550",
                             "crowd max 23", "1234 frames", "20.57 s"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

}  // namespace
