#include "app/CommandLine.h"
#include "app/GameSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::optional<RunOptions> Parse(std::vector<std::string> args, int& exitCode)
{
    args.insert(args.begin(), "snowcrowd");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    exitCode = 0;
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

TEST(CommandLine, ReadsTheHeadlessRunOfTheReport)
{
    int exitCode = 0;
    const std::optional<RunOptions> o = Parse({"--headless", "--autoplay", "--levels", "12", "--seed", "7",
                                               "--data-dir", "/tmp/d", "--report", "/tmp/r.json"},
                                              exitCode);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->levels, 12);
    EXPECT_TRUE(o->seedGiven);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->reportFile, "/tmp/r.json");
    EXPECT_FALSE(o->sizeGiven);
}

TEST(CommandLine, ABotOfASkillPlaysWithoutAutoplayBeingAskedFor)
{
    for (const char* skill : {"careful", "sloppy", "idle", "bank"})
    {
        int exitCode = 0;
        const std::optional<RunOptions> o = Parse({"--headless", "--bot", skill}, exitCode);
        ASSERT_TRUE(o) << skill;
        EXPECT_TRUE(o->autoplay) << skill;
        EXPECT_EQ(o->bot, skill);
    }
}

TEST(CommandLine, NoSeedMeansAFreshOne)
{
    int exitCode = 0;
    const std::optional<RunOptions> o = Parse({"--headless"}, exitCode);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->wait);
    EXPECT_TRUE(Parse({"--headless", "--wait"}, exitCode)->wait);
    EXPECT_FALSE(o->seedGiven);
    EXPECT_EQ(o->levels, 0);
    EXPECT_EQ(o->frames, 0);
}

TEST(CommandLine, BadArgumentsStopWithAnError)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--levels", "0"}, {"--levels", "many"}, {"--frames", "-5"}, {"--seed", "-1"}, {"--seed", "seven"},
        {"--size", "10"},  {"--size", "540x"},   {"--no-such-flag"}, {"--report"},     {"stray"},
        {"--fps", "9"},    {"--fps", "1001"},    {"--fps", "-60"},   {"--fps", "60.5"}, {"--fps", "fast"},
        {"--fps"},         {"--mute", "yes"},
        {"--safe-area", "80,0,0"}, {"--safe-area", "-1,0,0,0"}, {"--safe-area", "a,b,c,d"},
        {"--bot"}, {"--bot", "expert"}, {"--bot", "Careful"},
        // An empty name must not quietly mean the default folder (the real save) or no file at all.
        {"--data-dir", ""}, {"--report", ""}, {"--record", ""}, {"--replay", ""}, {"--screenshot", ""},
        {"--wait", "yes"},
    };
    for (const auto& args : cases)
    {
        int exitCode = 0;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const std::optional<RunOptions> o = Parse(args, exitCode);
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_FALSE(o) << args.front();
        EXPECT_NE(exitCode, 0) << args.front();
        EXPECT_FALSE(said.empty()) << args.front();
    }
}

TEST(CommandLine, FrameCapAndMuteAreRead)
{
    int exitCode = 0;
    std::optional<RunOptions> o = Parse({}, exitCode);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->fps, 60);
    EXPECT_FALSE(o->fpsGiven);
    EXPECT_FALSE(o->mute);
    for (const char* fps : {"10", "144", "1000"})
    {
        o = Parse({"--fps", fps, "--mute"}, exitCode);
        ASSERT_TRUE(o) << fps;
        EXPECT_EQ(o->fps, std::stoi(fps));
        EXPECT_TRUE(o->fpsGiven);
        EXPECT_TRUE(o->mute);
    }
    testing::internal::CaptureStderr();
    Parse({"--fps", "5"}, exitCode);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("from 10 to 1000 (got \"5\")"), std::string::npos);
}

TEST(CommandLine, ACrowdHeldForMeasuringIsReadAtItsBounds)
{
    int exitCode = 0;
    EXPECT_EQ(Parse({}, exitCode)->crowd, 0) << "the game's own crowd unless asked";
    for (const char* crowd : {"1", "300", "3000", "0300"})
    {
        const std::optional<RunOptions> o = Parse({"--crowd", crowd}, exitCode);
        ASSERT_TRUE(o) << crowd;
        EXPECT_EQ(o->crowd, std::stoi(crowd));
    }
}

TEST(CommandLine, SizeIsWidthByHeight)
{
    int exitCode = 0;
    const std::optional<RunOptions> o = Parse({"--size", "720x1280"}, exitCode);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->sizeGiven);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    for (const char* edge : {"64x64", "16384x16384", "064x16384"})
        EXPECT_TRUE(Parse({"--size", edge}, exitCode)) << edge;
}

// The message a player reads when a number is out of range, word for word where it matters.
TEST(CommandLine, RefusalsSayTheRangeInPlainNumbers)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--size", "00x00"}, "--size takes each side from 64 to 16384 pixels (got \"00x00\")"},
        {{"--size", "63x960"}, "from 64 to 16384"},
        {{"--size", "99999x99999"}, "from 64 to 16384"},
        {{"--size", "540x16385"}, "from 64 to 16384"},
        {{"--levels", "0"}, "not in range 1 to 1000000000"},
        {{"--frames", "-5"}, "not in range 1 to 1000000000"},
        {{"--levels", "99999999999999999999999"}, "1000000000"},
        {{"--seed", "99999999999999999999"}, "from 0 to 9999999999999999999"},
        {{"--crowd", "0"}, "--crowd expects a whole number of skiers from 1 to 3000 (got \"0\")"},
        {{"--crowd", "3001"}, "from 1 to 3000 (got \"3001\")"},
        {{"--crowd", "-300"}, "from 1 to 3000"},
        {{"--crowd", "3e2"}, "from 1 to 3000"},
        {{"--crowd", "300", "--record", "r.snowreplay"}, "--crowd cannot be used with --record"},
        {{"--crowd", "300", "--replay", "r.snowreplay"}, "--crowd cannot be used with --replay"},
        {{"--crowd", "300", "--autoplay", "--watch-replays"}, "--crowd cannot be used with --watch-replays"},
    };
    for (const Case& c : cases)
    {
        int exitCode = 0;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const std::optional<RunOptions> o = Parse(c.args, exitCode);
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_FALSE(o) << c.args[1];
        EXPECT_NE(exitCode, 0) << c.args[1];
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_LT(said.size(), 200u) << said;
    }
    // The largest seed the message promises is taken.
    int exitCode = 0;
    const std::optional<RunOptions> o = Parse({"--seed", "9999999999999999999"}, exitCode);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->seed, 9999999999999999999ull);
}

TEST(CommandLine, DeveloperToolsOnlyWithDevOrInThePatternToolAndNeverHeadless)
{
    int exitCode = 0;
    const std::optional<RunOptions> player = Parse({}, exitCode);
    const std::optional<RunOptions> dev = Parse({"--dev"}, exitCode);
    const std::optional<RunOptions> headlessDev = Parse({"--dev", "--headless"}, exitCode);
    ASSERT_TRUE(player && dev && headlessDev);
    EXPECT_FALSE(player->dev);
    EXPECT_TRUE(dev->dev);
    EXPECT_FALSE(GameSession::UsesDeveloperTools(*player, "Startup"));
    EXPECT_FALSE(GameSession::UsesDeveloperTools(*player, "MainGame"));
    EXPECT_TRUE(GameSession::UsesDeveloperTools(*player, "PatternEditor"));
    EXPECT_TRUE(GameSession::UsesDeveloperTools(*dev, "Startup"));
    EXPECT_FALSE(GameSession::UsesDeveloperTools(*headlessDev, "Startup"));
}

TEST(CommandLine, SafeAreaInsetsAreTopBottomLeftRightPixelsFromTheEdges)
{
    int exitCode = 0;
    const std::optional<RunOptions> o = Parse({"--safe-area", "90,20,10,30"}, exitCode);
    ASSERT_TRUE(o && o->safeArea);
    // The screen's safe area is measured from its bottom-left corner.
    EXPECT_EQ(o->safeArea->On(540, 960), (Snow::Rect{10.0f, 20.0f, 500.0f, 850.0f}));
    EXPECT_FALSE(o->safeArea->On(40, 960)) << "nothing of the screen left";
    EXPECT_FALSE(Parse({}, exitCode)->safeArea);
}

}  // namespace
