// Records real runs of the program and plays them back headless without the bot: the replay must write the
// report the recorded run wrote, and a damaged replay must be refused with a message.
#include "app/ReplayFormat.h"
#include "engine/platform/Input.h"
#include "engine/store/PreferenceStore.h"
#include "tests/app/e2e/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// `env` comes before the recorded run's command, `bothEnv` before both runs'.
void ExpectReplaysAsRecorded(const fs::path& dir, const std::string& recordArgs, const std::string& env = {},
                             const std::string& bothEnv = {})
{
    const fs::path replay = dir / "run.snowreplay";
    ASSERT_EQ(Play(recordArgs + " --data-dir '" + (dir / "data").string() + "' --record '" + replay.string() +
                       "' --report '" + (dir / "recorded.json").string() + "'",
                   dir, bothEnv + " " + env),
              0)
        << ReadText(dir / "stderr.txt");
    // What the recorded run said, before the replay's own output takes the place of it.
    std::ofstream(dir / "recorded-log.txt") << ReadText(dir / "stdout.txt") << ReadText(dir / "stderr.txt");
    const std::string before = ReadText(dir / "data" / "prefs.sqlite3");
    ASSERT_EQ(Play("--headless --replay '" + replay.string() + "' --report '" +
                       (dir / "replayed.json").string() + "'",
                   dir, bothEnv),
              0)
        << ReadText(dir / "stderr.txt");
    const json recorded = PlayedReport(dir / "recorded.json");
    ASSERT_FALSE(recorded["runs"].empty());
    EXPECT_EQ(PlayedReport(dir / "replayed.json"), recorded);
    // The replay played in a folder of its own: the player's save is as the recorded run left it.
    EXPECT_EQ(ReadText(dir / "data" / "prefs.sqlite3"), before);
}

TEST(ReplayRunTest, AHeadlessRunWithJitteredStepsReplaysToTheSameReport)
{
    const fs::path dir = Scratch("replay-jitter");
    ExpectReplaysAsRecorded(dir, "--headless --autoplay --levels 5 --seed 11 --jitter-steps");
    // A few kilobytes a minute of play: the five levels take about two and a half minutes.
    EXPECT_LT(fs::file_size(dir / "run.snowreplay"), 120u * 1024u);
}

// Watching a level again plays it in a session beside the live one, which waits between rewatches and goes
// on from where it stood: play must go on exactly where it was, the player's own save must be the live one,
// each level shown must be the level played, and a rewatch must run about its own level, not the session so
// far (which grows with every level).
TEST(ReplayRunTest, WatchingLevelsAgainInTheMiddleOfPlayLeavesTheGameWhereItWas)
{
    const fs::path dir = Scratch("replay-watch");
    constexpr int kLevels = 6;
    ExpectReplaysAsRecorded(dir, "--headless --autoplay --levels " + std::to_string(kLevels) +
                                     " --seed 3 --jitter-steps --watch-replays");
    const std::string log = ReadText(dir / "recorded-log.txt");
    EXPECT_EQ(Count(log, "Showing the replay of the last level"), kLevels);
    // The session beside completes a level once the live one has answered its finish screen.
    EXPECT_EQ(Count(log, "as the game did"), kLevels - 1) << log;
    EXPECT_EQ(Count(log, "differently from the game"), 0) << log;
    const json recorded = PlayedReport(dir / "recorded.json");
    // What each rewatch ran: its level, and the fade and the finish screen's answer since the last one.
    std::vector<long> fed;
    const std::string ran = "which ran ";
    for (std::size_t at = log.find(ran); at != std::string::npos; at = log.find(ran, at + 1))
        fed.push_back(std::stol(log.substr(at + ran.size())));
    ASSERT_EQ(fed.size(), static_cast<std::size_t>(kLevels));
    for (int i = 1; i < kLevels; ++i)
    {
        SCOPED_TRACE(i + 1);
        const long own = recorded["runs"][i]["frames"].get<long>();
        EXPECT_LE(fed[static_cast<std::size_t>(i)], own + 200) << "a rewatch ran more than its own level";
    }
    const json& last = recorded["runs"].back();
    // The next session on the same save starts where the watched one stopped.
    ASSERT_EQ(Play("--headless --autoplay --levels 1 --seed 3 --data-dir '" + (dir / "data").string() +
                       "' --report '" + (dir / "next.json").string() + "'",
                   dir),
              0);
    const json next = PlayedReport(dir / "next.json");
    EXPECT_EQ(next["runs"][0]["level"], last["level"].get<int>() + (last["won"].get<bool>() ? 1 : 0));
}

// In real time, so on a course that is over quickly: a wall of trees across the first slope takes the crowd
// a second after the start, and the finish screen's retry ends the run, some 430 frames in all. The rewatch
// of a level is the headless test's above.
TEST(ReplayRunTest, ARunRecordedInAWindowReplaysHeadless)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run to open a window";
    const fs::path dir = Scratch("replay-window");
    const fs::path assets = dir / "assets";
    fs::copy(std::getenv("SNOW_ASSETS_DIR"), assets, fs::copy_options::recursive);
    json wall = json::array();
    // Bank to bank (the banks' faces stand at x = +-5), in two staggered rows: a window's uneven frame steps
    // must not find a way past it along a bank or between two trunks.
    for (int i = -10; i <= 10; ++i)
    {
        wall.push_back({{"UnitName", "TreeRoot"}, {"Pos", {{"x", 0.5 * i}, {"y", 0.0}, {"z", 6.0}}}});
        wall.push_back({{"UnitName", "TreeRoot"}, {"Pos", {{"x", 0.5 * i + 0.25}, {"y", 0.0}, {"z", 6.6}}}});
    }
    wall.push_back({{"UnitName", "EndPos"}, {"Pos", {{"x", 0.0}, {"y", 0.0}, {"z", 20.0}}}});
    std::ofstream(assets / "MapPattern" / "Pattern1.json") << wall.dump();
    ExpectReplaysAsRecorded(dir, "--autoplay --levels 1 --seed 5",
                            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24'",
                            "SNOW_ASSETS_DIR='" + assets.string() + "'");
    const json recorded = PlayedReport(dir / "recorded.json");
    EXPECT_FALSE(recorded["runs"][0]["won"].get<bool>());
    EXPECT_GT(recorded["runs"][0]["score"].get<int>(), 0) << "the crowd was steered into the trees' scores";
}

// A run that starts in an outfit of its own and shops on its first start screen: the replay starts in that
// outfit, with those outfits owned, and its shopping trip buys the same ones.
TEST(ReplayRunTest, TheOutfitWornAndAShoppingTripReplayAsPlayed)
{
    // With no coins to spend the outfit stays the one the save wore; with coins the first start screen is a
    // shopping trip.
    for (const int coins : {0, 400'000})
    {
        SCOPED_TRACE(coins);
        const fs::path dir = Scratch("replay-shop-" + std::to_string(coins));
        {
            auto store = Snow::PreferenceStore::OpenFile(dir / "data" / "prefs.sqlite3");
            store->SetInt("PLAYER_COIN_KEY", coins);
            store->SetString("PLAYER_OUTFITS_KEY", "glacier");
            store->SetString("PLAYER_OUTFIT_WORN_KEY", "glacier");
        }
        ExpectReplaysAsRecorded(dir, "--headless --autoplay --levels 1 --seed 4");
        const json recorded = PlayedReport(dir / "recorded.json");
        if (coins == 0)
        {
            EXPECT_EQ(recorded["runs"][0]["outfit"], "glacier");
            EXPECT_EQ(recorded["runs"][0]["owned"], 2);
        }
        else
        {
            EXPECT_GT(recorded["runs"][0]["owned"].get<int>(), 2) << "the bot bought on its first start screen";
        }
    }
}

// A recording the disk cut off in the middle of a chunk keeps everything before that chunk: it plays the
// level runs it holds whole, as they were recorded, with a warning.
TEST(ReplayRunTest, ATornReplayPlaysUpToItsLastWholeChunk)
{
    const fs::path dir = Scratch("replay-torn");
    const fs::path replay = dir / "run.snowreplay";
    ASSERT_EQ(Play("--headless --autoplay --levels 4 --seed 9 --data-dir '" + (dir / "data").string() + "' --record '" +
                       replay.string() + "' --report '" + (dir / "recorded.json").string() + "'",
                   dir),
              0)
        << ReadText(dir / "stderr.txt");
    const std::string bytes = ReadText(replay);
    const fs::path torn = dir / "torn.snowreplay";
    std::ofstream(torn, std::ios::binary) << bytes.substr(0, bytes.size() * 7 / 10);
    ASSERT_EQ(Play("--headless --replay '" + torn.string() + "' --report '" + (dir / "replayed.json").string() + "'",
                   dir),
              0)
        << ReadText(dir / "stderr.txt");
    EXPECT_NE(ReadText(dir / "stderr.txt").find("plays up to its last whole one"), std::string::npos)
        << ReadText(dir / "stderr.txt");
    const json recorded = PlayedReport(dir / "recorded.json")["runs"];
    const json replayed = PlayedReport(dir / "replayed.json")["runs"];
    ASSERT_GE(replayed.size(), 1u);
    ASSERT_LT(replayed.size(), recorded.size());
    for (std::size_t i = 0; i < replayed.size(); ++i) EXPECT_EQ(replayed[i], recorded[i]) << "run " << i + 1;
}

// A replay file made by hand to open the pattern tool and press its screenshot key writes nothing: a replay
// plays only the game itself.
TEST(ReplayRunTest, AReplayCannotOpenTheDeveloperToolsOrWriteOutsideItsFolder)
{
    const fs::path dir = Scratch("replay-hostile");
    fs::create_directories(dir / "home" / "Pictures");
    ReplayHeader header;
    header.scene = "PatternEditor";
    ReplayEncoder enc;
    enc.Begin(header);
    for (int i = 0; i < 120; ++i)
        enc.Add({1.0f / 60, true, {{ReplayEvent::Kind::Key, 0, 0, static_cast<int>(Snow::KeyCode::Space), 0, 0, i % 2 == 0, {}}}});
    enc.End();
    const std::vector<std::uint8_t> bytes = enc.TakeBytes();
    std::ofstream(dir / "hostile.snowreplay", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string home = "HOME='" + (dir / "home").string() + "' XDG_PICTURES_DIR='" +
                             (dir / "home" / "Pictures").string() + "' SDL_AUDIODRIVER=dummy";
    EXPECT_EQ(Play("--headless --dev --replay '" + (dir / "hostile.snowreplay").string() + "'", dir, home), 2);
    EXPECT_NE(ReadText(dir / "stderr.txt").find("plays only the game itself"), std::string::npos)
        << ReadText(dir / "stderr.txt");
    EXPECT_TRUE(fs::is_empty(dir / "home" / "Pictures"));
}

TEST(ReplayRunTest, ADamagedOrForeignReplayIsRefusedWithAMessage)
{
    const fs::path dir = Scratch("replay-damaged");
    const fs::path good = dir / "good.snowreplay";
    ASSERT_EQ(Play("--headless --autoplay --frames 300 --seed 2 --data-dir '" + (dir / "data").string() +
                       "' --record '" + good.string() + "'",
                   dir),
              0);
    const std::string bytes = ReadText(good);
    ASSERT_GT(bytes.size(), 100u);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
    const struct
    {
        const char* name;
        std::string content;
        const char* says;
    } cases[] = {
        {"cut-in-header", bytes.substr(0, 40), "damaged"},
        {"foreign", "{\"seed\": 1}", "not a snowcrowd replay"},
        {"flipped", flipped, "damaged"},
    };
    for (const auto& c : cases)
    {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << c.content;
        EXPECT_EQ(Play("--headless --replay '" + file.string() + "'", dir), 2) << c.name;
        const std::string err = ReadText(dir / "stderr.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << c.name << ": " << err;
    }
}

}  // namespace
