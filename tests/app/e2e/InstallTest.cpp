// The program as a player gets it: installed by `cmake --install` into a scratch root and run from `/`, where
// neither the working directory nor $SNOW_ASSETS_DIR can help it find its courses; and a copy of it that has
// no assets anywhere, which must refuse to play rather than touch the save.
#include "engine/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

fs::path Scratch(const std::string& name)
{
    const fs::path dir =
        fs::temp_directory_path() / ("snowcrowd-install-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

// Runs `command` from `/` without $SNOW_ASSETS_DIR (unless `env` sets it), output kept in `outDir`; answers
// its exit status (-1 when it did not exit).
int RunFromRoot(const std::string& command, const fs::path& outDir, const std::string& env = {})
{
    const std::string cmd = "cd / && env -u SNOW_ASSETS_DIR " + env + " " + command + " > " +
                            Quoted(outDir / "stdout.txt") + " 2> " + Quoted(outDir / "stderr.txt");
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output(const fs::path& outDir)
{
    return ReadText(outDir / "stdout.txt") + ReadText(outDir / "stderr.txt");
}

const char* const kPatternError = "no this pattern idx";

class Installed : public ::testing::Test
{
protected:
    // One install into a scratch root, shared by the tests below.
    static void SetUpTestSuite()
    {
        const char* cmake = std::getenv("SNOW_CMAKE");
        const char* build = std::getenv("SNOW_BUILD_DIR");
        if (!cmake || !build)
            return;
        s_root = Scratch("root");
        const std::string cmd = "DESTDIR=" + Quoted(s_root) + " " + Quoted(cmake) + " --install " +
                                Quoted(build) + " --prefix /usr > " +
                                Quoted(s_root.parent_path() / "install.txt") + " 2>&1";
        s_installed = std::system(cmd.c_str()) == 0;
    }

    static void TearDownTestSuite() { fs::remove_all(s_root.parent_path()); }

    static inline fs::path s_root;
    static inline bool s_installed = false;

    static fs::path Program() { return s_root / "usr/bin/snowcrowd"; }
};

TEST_F(Installed, PlaysThreeLevelsOnBuiltCoursesFromTheRootFolder)
{
    ASSERT_TRUE(s_installed) << ReadText(s_root.parent_path() / "install.txt");
    const fs::path out = Scratch("play");
    ASSERT_EQ(RunFromRoot(Quoted(Program()) + " --headless --autoplay --levels 3 --seed 4 --data-dir " +
                              Quoted(out / "data") + " --report " + Quoted(out / "report.json"),
                          out),
              0)
        << Output(out);
    EXPECT_EQ(Output(out).find(kPatternError), std::string::npos) << Output(out);
    const json runs = json::parse(ReadText(out / "report.json"))["runs"];
    ASSERT_EQ(runs.size(), 3u);
    for (const json& r : runs)
    {
        SCOPED_TRACE(r.dump());
        EXPECT_FALSE(r["patterns"].empty());
        // Only trees score: a course that was not built scores nothing.
        EXPECT_GT(r["score"].get<int>(), 0);
    }
}

TEST_F(Installed, NamesItsVersionAndCommit)
{
    ASSERT_TRUE(s_installed);
    const fs::path out = Scratch("version");
    ASSERT_EQ(RunFromRoot(Quoted(Program()) + " --version", out), 0) << Output(out);
    EXPECT_NE(ReadText(out / "stdout.txt").find("snowcrowd 0."), std::string::npos) << Output(out);
    EXPECT_NE(ReadText(out / "stdout.txt").find("(commit "), std::string::npos) << Output(out);
}

// The checkers a desktop and a software centre run on what we ship.
TEST_F(Installed, DesktopEntryAndMetainfoPassTheirValidators)
{
    ASSERT_TRUE(s_installed);
    const fs::path share = s_root / "usr/share";
    const fs::path out = Scratch("validate");
    EXPECT_EQ(RunFromRoot("desktop-file-validate " + Quoted(share / "applications/snowcrowd.desktop"), out),
              0)
        << Output(out);
    bool metainfo = false;
    for (const fs::directory_entry& e : fs::directory_iterator(share / "metainfo"))
    {
        metainfo = true;
        EXPECT_EQ(RunFromRoot("appstreamcli validate --no-net " + Quoted(e.path()), out), 0) << Output(out);
    }
    EXPECT_TRUE(metainfo);
    for (const char* icon : {"48x48/apps/snowcrowd.png", "128x128/apps/snowcrowd.png",
                             "256x256/apps/snowcrowd.png", "scalable/apps/snowcrowd.svg"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / icon)) << icon;
    EXPECT_TRUE(fs::is_regular_file(share / "man/man6/snowcrowd.6.gz"));
}

// The manual page: every flag of --help, and the summary said once, in NAME, not again in DESCRIPTION.
TEST_F(Installed, ManualPageNamesEveryFlagAndSaysItsSummaryOnce)
{
    ASSERT_TRUE(s_installed);
    const fs::path out = Scratch("manual");
    ASSERT_EQ(RunFromRoot("zcat " + Quoted(s_root / "usr/share/man/man6/snowcrowd.6.gz"), out), 0) << Output(out);
    const std::string page = ReadText(out / "stdout.txt");
    const size_t description = page.find(".SH DESCRIPTION");
    const size_t options = page.find(".SH OPTIONS");
    ASSERT_NE(description, std::string::npos);
    ASSERT_NE(options, std::string::npos);
    const std::string body = page.substr(description, options - description);
    EXPECT_EQ(body.find("steer a crowd of skiers down the slope with one finger"), std::string::npos) << body;
    for (const char* flag : {"\\-\\-wait", "\\-\\-data\\-dir", "\\-\\-record", "\\-\\-watch\\-replays"})
        EXPECT_NE(page.find(flag), std::string::npos) << flag;
}

// A copy of the program outside its build, with no installed assets beside it.
class NoAssets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* bin = std::getenv("SNOWCROWD_BIN");
        ASSERT_NE(bin, nullptr);
        m_dir = Scratch("no-assets");
        m_program = m_dir / "bin" / "snowcrowd";
        m_data = m_dir / "data";
        fs::create_directories(m_dir / "bin");
        fs::copy_file(bin, m_program);
        fs::create_directories(m_data);
        std::unique_ptr<Snow::PreferenceStore> store =
            Snow::PreferenceStore::OpenFile(m_data / "prefs.sqlite3");
        store->SetInt("PLAYER_MAP_LEVEL_KEY", 5);
        store->SetInt("PLAYER_COIN_KEY", 1234);
    }

    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    fs::path m_program;
    fs::path m_data;
};

TEST_F(NoAssets, RefusesToPlayNamesWhereItLookedAndLeavesTheSaveAlone)
{
    const fs::path empty = m_dir / "empty";
    fs::create_directories(empty);
    const std::string before = ReadText(m_data / "prefs.sqlite3");
    const fs::file_time_type stamp = fs::last_write_time(m_data / "prefs.sqlite3");
    const std::string play =
        Quoted(m_program) + " --headless --autoplay --levels 3 --data-dir " + Quoted(m_data);
    for (const std::string& env : {std::string(), "SNOW_ASSETS_DIR=" + Quoted(empty)})
    {
        SCOPED_TRACE(env.empty() ? "no SNOW_ASSETS_DIR" : env);
        const int status = RunFromRoot(play, m_dir, env);
        EXPECT_GT(status, 0);
        EXPECT_LT(status, 128) << "a clean exit, not a crash";
        const std::string err = ReadText(m_dir / "stderr.txt");
        EXPECT_NE(err.find("assets"), std::string::npos) << err;
        EXPECT_NE(err.find("SNOW_ASSETS_DIR"), std::string::npos) << err;
        EXPECT_NE(err.find((m_dir / "share/snowcrowd").string()), std::string::npos) << err;
        if (!env.empty())
        {
            EXPECT_NE(err.find(empty.string()), std::string::npos) << err;
        }
        EXPECT_EQ(ReadText(m_dir / "stdout.txt").find("run 1"), std::string::npos) << "no level was played";
    }
    EXPECT_EQ(ReadText(m_data / "prefs.sqlite3"), before);
    EXPECT_EQ(fs::last_write_time(m_data / "prefs.sqlite3"), stamp);
    EXPECT_FALSE(fs::exists(m_data / "analytics.jsonl"));
    std::unique_ptr<Snow::PreferenceStore> store = Snow::PreferenceStore::OpenFile(m_data / "prefs.sqlite3");
    EXPECT_EQ(store->GetInt("PLAYER_MAP_LEVEL_KEY", 0), 5);
    EXPECT_EQ(store->GetInt("PLAYER_COIN_KEY", 0), 1234);
}

TEST_F(NoAssets, HelpAndVersionStillWork)
{
    for (const char* flag : {"--help", "--version"})
    {
        EXPECT_EQ(RunFromRoot(Quoted(m_program) + " " + flag, m_dir), 0) << flag << ": " << Output(m_dir);
        EXPECT_FALSE(ReadText(m_dir / "stdout.txt").empty()) << flag;
    }
}

}  // namespace
