// Runs the real program headless with the autoplay bot and checks what it leaves behind, the report, the
// analytics file and the preference store, against the rules of the game.
#include "engine/store/PreferenceStore.h"
#include "game/data/OutfitCatalog.h"
#include "tests/app/e2e/ProgramRun.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

// The tests read and seed the save under these names directly, so they have to match the keys the
// program stores its values under.
const char* const kLevelKey = "PLAYER_MAP_LEVEL_KEY";
const char* const kCoinKey = "PLAYER_COIN_KEY";
const char* const kMaxScoreKey = "PLAYER_MAX_SCORE_KEY";
const char* const kMapDataKey = "PLAYER_MAP_DATA_KEY";

// Play hands this text to a shell, so both paths go in single quotes to keep a space inside one
// argument. RunArgs(12, 7, ...) begins with "--headless --autoplay --levels 12 --seed 7".
std::string RunArgs(int levels, int seed, const fs::path& data, const fs::path& report)
{
    return "--headless --autoplay --levels " + std::to_string(levels) + " --seed " + std::to_string(seed) +
           " --data-dir '" + data.string() + "' --report '" + report.string() + "'";
}

// Answers the events in file order, which ExpectRulesHold relies on to pair a start with its end.
// A file that cannot be read gives no events, so the caller's size check fails and not the parser.
std::vector<json> ReadAnalytics(const fs::path& data)
{
    std::vector<json> events;
    std::istringstream lines(ReadText(data / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            events.push_back(json::parse(line));
    return events;
}

// An empty answer stands for no stored text as well as for stored JSON without a pattern list;
// callers treat both as no course to resume.
std::vector<int> StoredCourse(const Snow::PreferenceStore& store)
{
    const std::string text = store.GetString(kMapDataKey, "");
    // json::parse throws on empty text, so a save without a course has to be answered before it.
    if (text.empty())
        return {};
    return json::parse(text).value("PatternIdxs", std::vector<int>{});
}

// Level 1 runs at 13 and each level adds 0.1: level 11 gives 14, and level 21 reaches the cap of
// 15, where later levels stay.
float SpeedOf(int level)
{
    return std::clamp(13.0f + float(level - 1) * 0.1f, 13.0f, 15.0f);
}

// What the bot has spent once it owns `owned` outfits: it buys the cheapest one it lacks, so from a new
// save those are the catalogue's first ones.
int SpentFor(int owned)
{
    int spent = 0;
    for (int i = 1; i < owned; ++i) spent += OutfitCatalog::All()[static_cast<size_t>(i)].price;
    return spent;
}

// Everything one series of runs must agree on, from `firstLevel`, `coinsBefore` and `ownedBefore` on.
void ExpectRulesHold(const json& runs, const std::vector<json>& events, int firstLevel, int coinsBefore,
                     int ownedBefore = 1)
{
    ASSERT_EQ(events.size(), 2 * runs.size()) << "one start and one end per run";
    int level = firstLevel;
    int coins = coinsBefore;
    int owned = ownedBefore;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        const json& r = runs[i];
        const json& started = events[2 * i];
        const json& finished = events[2 * i + 1];
        EXPECT_EQ(started["event"], "game_started");
        EXPECT_EQ(finished["event"], "game_finished");
        EXPECT_EQ(started["level"], std::to_string(level));
        EXPECT_EQ(finished["level"], std::to_string(level));
        EXPECT_EQ(finished["won"], r["won"]);
        EXPECT_EQ(finished["score"], r["score"]);

        EXPECT_EQ(r["level"], level) << "the level rises only on a win";
        EXPECT_FLOAT_EQ(r["speed"].get<float>(), SpeedOf(level));
        const std::vector<int> patterns = r["patterns"];
        if (level <= 10)
        {
            EXPECT_EQ(patterns, std::vector<int>{level});
        }
        else
        {
            EXPECT_EQ(patterns.size(), 9u);
            for (int p : patterns) EXPECT_TRUE(p >= 11 && p <= 28) << p;
        }
        const bool won = r["won"];
        if (won)
            EXPECT_EQ(r["reward"].get<int>(), r["bonus"].get<int>() + 100 * level);
        else
            EXPECT_EQ(r["reward"], 0);
        // The bot shops on the start screen, before the run: what it bought there is paid for.
        const int nowOwned = r["owned"].get<int>();
        EXPECT_GE(nowOwned, owned) << "an outfit was lost";
        coins += r["reward"].get<int>() - (SpentFor(nowOwned) - SpentFor(owned));
        owned = nowOwned;
        EXPECT_EQ(r["coins"], coins) << "coins grow by exactly the reward banked, less the outfits bought";
        EXPECT_GE(coins, 0);
        EXPECT_GE(r["crowdMax"].get<int>(), r["crowdAtFinish"].get<int>());
        if (!won)
        {
            EXPECT_EQ(r["crowdAtFinish"], 0);
            if (i + 1 < runs.size())
            {
                EXPECT_EQ(runs[i + 1]["patterns"], r["patterns"]) << "a lost level is replayed on its course";
            }
        }
        level += won ? 1 : 0;
    }
}

class GameRun : public ::testing::Test
{
protected:
    // The twelve runs of seed 7 are shared by the tests below: they take a few seconds to play.
    static void SetUpTestSuite()
    {
        s_dir = Scratch("seed7");
        s_status = Play(RunArgs(12, 7, s_dir / "data", s_dir / "report.json"), s_dir);
        if (s_status == 0)
            s_report = PlayedReport(s_dir / "report.json");
    }

    static inline fs::path s_dir;
    static inline int s_status = -1;
    static inline json s_report;
};

TEST_F(GameRun, ReportAnalyticsAndStoreAgreeWithTheRules)
{
    ASSERT_EQ(s_status, 0) << ReadText(s_dir / "stderr.txt");
    EXPECT_EQ(s_report["seed"], 7);
    const json& runs = s_report["runs"];
    ASSERT_EQ(runs.size(), 12u);
    // The scratch folder held no save, so the series has to start at level 1 with no coins.
    ExpectRulesHold(runs, ReadAnalytics(s_dir / "data"), 1, 0);

    // One summary line per run on the standard output.
    const std::string out = ReadText(s_dir / "stdout.txt");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12) << out;

    // Opened after the program has exited, so this reads what reached the file and not what the
    // process held in memory.
    std::unique_ptr<Snow::PreferenceStore> store =
        Snow::PreferenceStore::OpenFile(s_dir / "data" / "prefs.sqlite3");
    const json& last = runs.back();
    // The store holds the level to play next: a last run won at level 9 leaves 10, a lost one
    // leaves 9.
    EXPECT_EQ(store->GetInt(kLevelKey, 1), last["level"].get<int>() + (last["won"].get<bool>() ? 1 : 0));
    EXPECT_EQ(store->GetInt(kCoinKey, 0), last["coins"].get<int>());
    // Starts at the same 0 that is the fallback of the lookup below, so a series without a win
    // also agrees with a save that has no best score.
    int best = 0;
    for (const json& r : runs)
        if (r["won"])
            best = std::max(best, r["score"].get<int>());
    EXPECT_EQ(store->GetInt(kMaxScoreKey, 0), best) << "the best score is stored on wins only";
    // A loss at level 10 or below is left unchecked here: the level number alone decides that
    // course.
    if (last["won"])
    {
        EXPECT_TRUE(StoredCourse(*store).empty()) << "a win clears the stored course";
    }
    else if (last["level"].get<int>() > 10)
    {
        EXPECT_EQ(StoredCourse(*store), last["patterns"].get<std::vector<int>>());
    }
}

TEST_F(GameRun, TheSameSeedGivesTheSameReport)
{
    ASSERT_EQ(s_status, 0);
    const fs::path dir = Scratch("seed7-again");
    ASSERT_EQ(Play(RunArgs(12, 7, dir / "data", dir / "report.json"), dir), 0)
        << ReadText(dir / "stderr.txt");
    EXPECT_EQ(s_report.dump(), PlayedReport(dir / "report.json").dump());
    // The level's colour theme is dealt from a shuffled deck, so shuffles must replay with the seed too.
    EXPECT_EQ(Snow::PreferenceStore::OpenFile(s_dir / "data" / "prefs.sqlite3")->GetString(kMapDataKey, ""),
              Snow::PreferenceStore::OpenFile(dir / "data" / "prefs.sqlite3")->GetString(kMapDataKey, ""));
}

TEST_F(GameRun, ASecondRunContinuesWhereTheFirstStopped)
{
    ASSERT_EQ(s_status, 0);
    const fs::path data = s_dir / "data";
    std::vector<int> storedCourse;
    int level = 0;
    {
        std::unique_ptr<Snow::PreferenceStore> store =
            Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3");
        level = store->GetInt(kLevelKey, 1);
        storedCourse = StoredCourse(*store);
    }
    const json& before = s_report["runs"];
    const fs::path out = Scratch("seed7-continued");
    ASSERT_EQ(Play(RunArgs(2, 8, data, out / "report.json"), out), 0) << ReadText(out / "stderr.txt");
    const json runs = json::parse(ReadText(out / "report.json"))["runs"];
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]["level"], level);
    if (!storedCourse.empty())
    {
        EXPECT_EQ(runs[0]["patterns"].get<std::vector<int>>(), storedCourse);
    }

    // The analytics file goes on from the first run's lines.
    std::vector<json> events = ReadAnalytics(data);
    ASSERT_EQ(events.size(), 2 * (before.size() + runs.size()));
    events.erase(events.begin(), events.begin() + static_cast<long>(2 * before.size()));
    ExpectRulesHold(runs, events, level, before.back()["coins"].get<int>(), before.back()["owned"].get<int>());
}

// Twelve levels of seed 1 buy outfits on the way; the store ends with the report's coins and outfits, and a
// new start of the game finds them as they were left.
TEST(GameRunShop, TwelveLevelsBuyOutfitsAndANewStartKeepsThem)
{
    const fs::path out = Scratch("seed1-shop");
    const fs::path data = out / "data";
    ASSERT_EQ(Play(RunArgs(12, 1, data, out / "report.json"), out), 0) << ReadText(out / "stderr.txt");
    const json runs = json::parse(ReadText(out / "report.json"))["runs"];
    ASSERT_EQ(runs.size(), 12u);
    ExpectRulesHold(runs, ReadAnalytics(data), 1, 0);
    const json& last = runs.back();
    EXPECT_GE(last["owned"].get<int>(), 2);
    const auto read = [&data]
    {
        std::unique_ptr<Snow::PreferenceStore> store = Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3");
        return std::tuple{store->GetInt(kCoinKey, -1), store->GetString("PLAYER_OUTFITS_KEY", ""),
                          store->GetString("PLAYER_OUTFIT_WORN_KEY", "")};
    };
    const auto [coins, outfits, worn] = read();
    EXPECT_EQ(coins, last["coins"].get<int>());
    EXPECT_EQ(worn, last["outfit"].get<std::string>());
    EXPECT_EQ(std::count(outfits.begin(), outfits.end(), ',') + 2, last["owned"].get<int>()) << outfits;

    // A player's start (no bot, so no shopping), and the bot's next level: both see the same outfits.
    const fs::path again = Scratch("seed1-shop-again");
    ASSERT_EQ(Play("--headless --frames 120 --data-dir '" + data.string() + "'", again), 0)
        << ReadText(again / "stderr.txt");
    EXPECT_EQ(read(), std::tuple(coins, outfits, worn));
    const fs::path next = Scratch("seed1-shop-next");
    ASSERT_EQ(Play(RunArgs(1, 2, data, next / "report.json"), next), 0) << ReadText(next / "stderr.txt");
    const json nextRun = json::parse(ReadText(next / "report.json"))["runs"][0];
    EXPECT_GE(nextRun["owned"].get<int>(), last["owned"].get<int>());
    if (nextRun["owned"] == last["owned"])
    {
        EXPECT_EQ(nextRun["outfit"], last["outfit"]);
    }
}

// A stretch nobody gets through: a wall of trees across the whole slope. A course of it is lost every
// time, so the loss rules are seen at work whatever the bot's skill.
TEST(GameRunLoss, ALostLevelIsReplayedOnItsCourseAndChangesNothingElse)
{
    const fs::path dir = Scratch("wall");
    const fs::path assets = dir / "assets";
    const char* real = std::getenv("SNOW_ASSETS_DIR");
    ASSERT_NE(real, nullptr);
    // The pattern is overwritten in a copy of the assets, so the real ones stay as they are for
    // the other tests.
    fs::copy(real, assets, fs::copy_options::recursive);
    std::ofstream wall(assets / "MapPattern" / "Pattern11.json", std::ios::trunc);
    wall << "[\n";
    // Nineteen trees half a unit apart, from x = -4.5 through 0 at i = 9 to 4.5 at i = 18, all at
    // z = 20.
    for (int i = 0; i <= 18; ++i)
        wall << R"({"UnitName":"TreeRoot","Pos":{"x":)" << (-4.5 + 0.5 * i)
             << R"(,"y":0.0,"z":20.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0},"PackData":""},)"
             << "\n";
    // The end marker lies behind the trees at z = 40. It is written last and without a comma,
    // because each tree entry ends in one and JSON allows none before the closing bracket.
    wall
        << R"({"UnitName":"EndPos","Pos":{"x":0.0,"y":0.0,"z":40.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0},"PackData":""})"
        << "\n]\n";
    // Closed here so that the buffered text is in the file before the program reads it.
    wall.close();

    const fs::path data = dir / "data";
    // Nine entries of pattern 11, the length a course has above level 10. Round brackets matter:
    // braces would make the two entries 9 and 11.
    const std::vector<int> course(9, 11);
    {
        fs::create_directories(data);
        std::unique_ptr<Snow::PreferenceStore> store =
            Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3");
        // Level 11 is the first with a nine-pattern course. The coins are not zero, so a loss that
        // took some would be seen.
        store->SetInt(kLevelKey, 11);
        store->SetInt(kCoinKey, 500);
        store->SetString(kMapDataKey, json{{"PatternIdxs", course}, {"ColorIdx", 0}}.dump());
    }
    ASSERT_EQ(
        Play(RunArgs(2, 3, data, dir / "report.json"), dir, "SNOW_ASSETS_DIR='" + assets.string() + "'"), 0)
        << ReadText(dir / "stderr.txt");

    const json runs = json::parse(ReadText(dir / "report.json"))["runs"];
    ASSERT_EQ(runs.size(), 2u);
    for (const json& r : runs)
    {
        EXPECT_FALSE(r["won"].get<bool>());
        EXPECT_EQ(r["patterns"].get<std::vector<int>>(), course);
    }
    // Both runs are lost, so the expected level stays 11 and the coins stay 500 throughout.
    ExpectRulesHold(runs, ReadAnalytics(data), 11, 500);
    std::unique_ptr<Snow::PreferenceStore> store = Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3");
    EXPECT_EQ(store->GetInt(kLevelKey, 0), 11);
    EXPECT_EQ(store->GetInt(kCoinKey, 0), 500);
    EXPECT_EQ(StoredCourse(*store), course);
}

// `--crowd` keeps the crowd of every level about the size asked for, from the start screen to the finish line,
// whatever the gates and obstacles do to it, so a frame is seen at a known crowd.
TEST(GameRunCrowd, EveryLevelIsPlayedByAboutTheCrowdAskedFor)
{
    const fs::path dir = Scratch("crowd");
    const fs::path report = dir / "report.json";
    ASSERT_EQ(Play(RunArgs(3, 3, dir / "data", report) + " --crowd 300", dir), 0) << ReadText(dir / "stderr.txt");
    const json runs = json::parse(ReadText(report))["runs"];
    ASSERT_EQ(runs.size(), 3u);
    for (const json& r : runs)
    {
        SCOPED_TRACE("level " + std::to_string(r["level"].get<int>()));
        EXPECT_GE(r["crowdMax"].get<int>(), 300);
        // Between two looks of the hold a gate may double the crowd, or a row of trees take a part of it.
        EXPECT_LE(r["crowdMax"].get<int>(), 400) << "gates grew it and the hold let it grow";
        if (r["won"].get<bool>())
        {
            EXPECT_GE(r["crowdAtFinish"].get<int>(), 240) << "obstacles took it and the hold let them";
        }
    }
}

TEST(GameRunArguments, AnUnknownSceneOrABadFlagStopsWithAMessage)
{
    const fs::path dir = Scratch("bad-args");
    for (const std::string& args :
         {"--headless --scene NoSuchScene --data-dir '" + (dir / "d").string() + "'",
          std::string("--headless --levels zero"), std::string("--headless --seed -3"),
          "--headless --scene Board --levels 2 --data-dir '" + (dir / "d").string() + "'",
          "--headless --scene Board --crowd 300 --data-dir '" + (dir / "d").string() + "'"})
    {
        const int status = Play(args, dir);
        EXPECT_GT(status, 0) << args;
        EXPECT_LT(status, 128) << args << ": a clean exit, not a crash";
        EXPECT_FALSE(ReadText(dir / "stderr.txt").empty() && ReadText(dir / "stdout.txt").empty()) << args;
    }
}

// A player whose data folder turned read-only plays on from the save and loses nothing of it.
TEST(GameRunStore, AReadOnlyDataFolderIsPlayedFromAndLeftAsItWas)
{
    const fs::path dir = Scratch("read-only");
    fs::create_directories(dir);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "this process may not mount a tmpfs to make a read-only folder";
    {
        auto store = Snow::PreferenceStore::OpenFile(dir / "prefs.sqlite3");
        store->SetInt("PLAYER_MAP_LEVEL_KEY", 5);
        store->Save();
    }
    ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m"), 0);
    const fs::path out = Scratch("read-only-out");
    fs::create_directories(out);
    const int status = Play("--headless --autoplay --levels 1 --seed 3 --data-dir '" + dir.string() + "' --report '" +
                                (out / "report.json").string() + "'",
                            out);
    ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT, "size=4m"), 0);
    // Played, but nothing of it was kept: whoever started the run must hear so from its status.
    EXPECT_EQ(status, 1) << ReadText(out / "stderr.txt");
    const json report = json::parse(ReadText(out / "report.json"));
    EXPECT_EQ(report["runs"][0]["level"], 5) << "the run played the saved level";
    EXPECT_NE(ReadText(out / "stderr.txt").find("cannot be written"), std::string::npos);
    EXPECT_NE(ReadText(out / "stderr.txt").find("progress cannot be saved"), std::string::npos);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"prefs.sqlite3"});
    EXPECT_EQ(Snow::PreferenceStore::OpenFile(dir / "prefs.sqlite3")->GetInt("PLAYER_MAP_LEVEL_KEY", 1), 5);
    ::umount2(dir.c_str(), MNT_DETACH);
}

// Output the run could not write is a failed run: the status says so and the reason is printed, and
// what was at the path is left as it was.
TEST(GameRunArguments, AReportOrScreenshotThatWasNotWrittenFailsTheRun)
{
    const fs::path dir = Scratch("unwritten");
    fs::create_directories(dir);
    const fs::path pipe = dir / "pipe";
    fs::remove(pipe);
    // Opening a pipe that nobody reads blocks a writer by default, so this case also shows that
    // the run ends.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string data = " --data-dir '" + (dir / "d").string() + "'";

    EXPECT_EQ(Play("--headless --frames 5 --report '" + pipe.string() + "'" + data, dir), 1);
    EXPECT_NE(ReadText(dir / "stderr.txt").find("is a named pipe, not a file"), std::string::npos)
        << ReadText(dir / "stderr.txt");
    // Still a pipe, so the report did not replace it with a regular file.
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);

    EXPECT_EQ(Play("--headless --frames 5 --screenshot '" + (dir / "shot.png").string() + "'" + data, dir), 1);
    EXPECT_NE(ReadText(dir / "stderr.txt").find("no screenshot written"), std::string::npos)
        << ReadText(dir / "stderr.txt");
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// The demo scenes play no level runs, so a long headless look at one is no stuck game.
TEST(GameRunArguments, ADemoSceneRunsAsLongAsAsked)
{
    const fs::path dir = Scratch("demo");
    for (const char* scene : {"Board", "Ranking", "PatternEditor"})
    {
        const int status = Play(std::string("--headless --scene ") + scene + " --frames 7500 --data-dir '" +
                                    (dir / "d").string() + "'",
                                dir);
        EXPECT_EQ(status, 0) << scene << ": " << ReadText(dir / "stderr.txt");
    }
}

}  // namespace
