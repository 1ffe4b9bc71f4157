// The player's data folder against runs that must not touch it: a second copy of the game, bad arguments
// found late, outputs that name the save, and a game without its courses.
#include "engine/store/PreferenceStore.h"
#include "tests/app/e2e/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

std::string Quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

void SaveLevel(const fs::path& data, int level)
{
    fs::create_directories(data);
    auto store = Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3");
    store->SetInt("PLAYER_MAP_LEVEL_KEY", level);
    store->Save();
}

int SavedLevel(const fs::path& data)
{
    return Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3")->GetInt("PLAYER_MAP_LEVEL_KEY", 1);
}

}  // namespace

// A second copy is told the folder is taken and stops, or with --wait plays on from where the first left
// the save; nothing either copy won is lost.
TEST(DataFolderRun, ASecondCopyIsRefusedOrWaitsAndNothingIsLost)
{
    const fs::path dir = Scratch("two-copies");
    const fs::path data = dir / "data";
    for (const char* name : {"first", "second", "waiting"}) fs::create_directories(dir / name);
    const std::string common = "--headless --autoplay --seed 5 --data-dir " + Quoted(data);

    const int first = Start(common + " --levels 40 --report " + Quoted(dir / "first.json"), dir / "first");
    ASSERT_GT(first, 0);
    // The store is opened only once the folder's lock is held.
    for (int i = 0; i < 2000 && !fs::exists(data / "prefs.sqlite3"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    const int refused = Play(common + " --levels 1", dir / "second");
    const int waited = Play(common + " --levels 3 --wait --report " + Quoted(dir / "waiting.json"), dir / "waiting");
    ASSERT_EQ(Finish(first), 0) << ReadText(dir / "first" / "stderr.txt");

    const std::string said = ReadText(dir / "second" / "stderr.txt");
    EXPECT_EQ(refused, 2) << said;
    EXPECT_NE(said.find("\"" + data.string() + "\" is in use by another copy"), std::string::npos) << said;
    EXPECT_EQ(ReadText(dir / "second" / "stdout.txt").find("run 1"), std::string::npos) << "it played nothing";

    ASSERT_EQ(waited, 0) << ReadText(dir / "waiting" / "stderr.txt");
    EXPECT_NE(ReadText(dir / "waiting" / "stderr.txt").find("waiting for it to close"), std::string::npos);
    const json before = json::parse(ReadText(dir / "first.json"))["runs"].back();
    const json after = json::parse(ReadText(dir / "waiting.json"))["runs"];
    EXPECT_EQ(after[0]["level"], before["level"].get<int>() + (before["won"].get<bool>() ? 1 : 0))
        << "the waiting copy starts where the first left the save";
    int coins = before["coins"];
    for (const json& run : after) coins += run["reward"].get<int>();
    EXPECT_EQ(after.back()["coins"], coins);
    EXPECT_EQ(Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3")->GetInt("PLAYER_COIN_KEY", 0), coins);
}

// Whatever refuses a run is found before the data folder is made or its save opened.
TEST(DataFolderRun, ARefusedRunLeavesNoTraceInTheDataFolder)
{
    const fs::path dir = Scratch("refused");
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case
    {
        std::string args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"--scene Nope", "unknown scene"},
        {"--levels 3 --scene Board", "plays no level runs"},
        {"--safe-area 1920,0,0,0", "leaves nothing"},
        {"--record " + Quoted(dir / "missing" / "run.snowreplay"), "does not exist"},
        {"--record " + Quoted(pipe), "is a named pipe"},
        {"--record /dev/full", "is a device"},
    };
    for (const Case& c : cases)
    {
        const fs::path data = dir / "data";
        const int status = Play("--headless --frames 5 --data-dir " + Quoted(data) + " " + c.args, dir);
        const std::string said = ReadText(dir / "stderr.txt");
        EXPECT_EQ(status, 2) << c.args << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.args << ": " << said;
        EXPECT_FALSE(fs::exists(data)) << c.args;
    }
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// An output named after the save, its journal or its lock, however it is reached, is refused before a
// byte is written, and the save plays on as it was.
TEST(DataFolderRun, AnOutputOntoTheSaveIsRefusedAndTheSaveKept)
{
    const fs::path dir = Scratch("onto-save");
    const fs::path data = dir / "data";
    SaveLevel(data, 5);
    fs::create_directory_symlink(data, dir / "linked");
    fs::create_symlink(data / "prefs.sqlite3", dir / "save-link");
    const std::vector<std::string> cases = {
        "--report " + Quoted(data / "prefs.sqlite3"),
        "--record " + Quoted(data / "prefs.sqlite3"),
        "--screenshot " + Quoted(data / "prefs.sqlite3"),
        "--record " + Quoted(data / "prefs.sqlite3-wal"),
        "--report " + Quoted(data / "snowcrowd.lock"),
        "--report " + Quoted(dir / "save-link"),
        "--record " + Quoted(dir / "linked" / ".." / "data" / "prefs.sqlite3"),
        "--report " + Quoted(dir / "linked" / "prefs.sqlite3"),
    };
    for (const std::string& args : cases)
    {
        const int status =
            Play("--headless --autoplay --levels 1 --seed 2 --data-dir " + Quoted(data) + " " + args, dir);
        const std::string said = ReadText(dir / "stderr.txt");
        EXPECT_EQ(status, 2) << args << ": " << said;
        EXPECT_NE(said.find("would write over the save"), std::string::npos) << args << ": " << said;
        EXPECT_EQ(SavedLevel(data), 5) << args;
    }
    // And a replay, which plays in a folder of its own, keeps off the player's save too.
    ASSERT_EQ(Play("--headless --autoplay --levels 1 --seed 2 --data-dir " + Quoted(dir / "other") + " --record " +
                       Quoted(dir / "run.snowreplay"),
                   dir),
              0)
        << ReadText(dir / "stderr.txt");
    EXPECT_EQ(Play("--headless --replay " + Quoted(dir / "run.snowreplay") + " --data-dir " + Quoted(data) +
                       " --report " + Quoted(data / "prefs.sqlite3"),
                   dir),
              2);
    EXPECT_EQ(SavedLevel(data), 5);
}

// A game whose course folder is empty would lose every level it plays: it does not start.
TEST(DataFolderRun, AGameWithoutItsCoursesDoesNotStart)
{
    const fs::path dir = Scratch("no-courses");
    fs::create_directories(dir / "assets" / "MapPattern");
    const int status = Play("--headless --autoplay --levels 2 --data-dir " + Quoted(dir / "data"), dir,
                            "SNOW_ASSETS_DIR=" + Quoted(dir / "assets"));
    const std::string said = ReadText(dir / "stderr.txt");
    EXPECT_EQ(status, 2) << said;
    EXPECT_NE(said.find("none of the game's 28 course patterns"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "data"));
}
