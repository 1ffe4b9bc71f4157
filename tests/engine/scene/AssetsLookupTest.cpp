// Where text resources come from: the places are tried in a fixed order, the first that holds assets wins,
// and the working directory is never one of them.
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Snow::Resources;

// Gives each test a small tree in the temp folder and a working directory with a decoy in it. The
// variable and the working directory belong to the whole process, so both are saved and put back.
class AssetsLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("snowcrowd-lookup-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "assets" / "MapPattern");
        std::ofstream(m_dir / "assets" / "MapPattern" / "Pattern1.json") << "[]";
        // A decoy where a lookup by working directory would find it.
        fs::create_directories(m_dir / "cwd" / "assets" / "MapPattern");
        std::ofstream(m_dir / "cwd" / "assets" / "Decoy.txt") << "from the working directory";
        // An empty m_savedEnv stands for a variable that was not set; TearDown then unsets it.
        if (const char* env = std::getenv("SNOW_ASSETS_DIR"))
            m_savedEnv = env;
        m_savedCwd = fs::current_path();
        fs::current_path(m_dir / "cwd");
    }

    void TearDown() override
    {
        // Steps out of the temp tree before it is deleted.
        fs::current_path(m_savedCwd);
        if (m_savedEnv.empty())
            ::unsetenv("SNOW_ASSETS_DIR");
        else
            ::setenv("SNOW_ASSETS_DIR", m_savedEnv.c_str(), 1);
        // Drops the folder this test settled on, so that the next lookup searches again.
        Resources::SetAssetsDir({});
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    fs::path m_savedCwd;
    std::string m_savedEnv;
};

TEST_F(AssetsLookup, TriesTheVariableThenTheInstalledFolderThenThisBuildsSources)
{
    ::setenv("SNOW_ASSETS_DIR", (m_dir / "assets").c_str(), 1);
    const auto places = Resources::AssetsSearchPlaces();
    ASSERT_EQ(places.size(), 3u) << "a test of this build may use the source tree";
    EXPECT_EQ(places[0].origin, "$SNOW_ASSETS_DIR");
    EXPECT_EQ(places[0].dir, (m_dir / "assets").string());
    EXPECT_EQ(places[1].origin, "installed");
    // On Linux this link leads to the running binary, and the installed folder is worked out from
    // there, not from where the test was started.
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(places[1].dir, fs::weakly_canonical(exeDir / "../share/snowcrowd").string());
    EXPECT_EQ(places[2].origin, "source tree");
    for (const auto& place : places)
        EXPECT_EQ(fs::path(place.dir).string().find((m_dir / "cwd").string()), std::string::npos)
            << place.dir;

    // Forgets an earlier choice, so the lookup below has to go through the places with the
    // variable as just set.
    Resources::SetAssetsDir({});
    EXPECT_EQ(Resources::AssetsDir(), (m_dir / "assets").string());
    EXPECT_EQ(Resources::LoadText("MapPattern/Pattern1"), "[]");
    EXPECT_EQ(Resources::LoadText("Decoy"), std::nullopt) << "the working directory is never read";
}

TEST_F(AssetsLookup, AFolderWithoutPatternsIsPassedOver)
{
    fs::create_directories(m_dir / "empty");
    ::setenv("SNOW_ASSETS_DIR", (m_dir / "empty").c_str(), 1);
    // The folder exists but has no patterns, so existing is not enough. An empty path is refused
    // too.
    EXPECT_FALSE(Resources::HoldsAssets((m_dir / "empty").string()));
    EXPECT_FALSE(Resources::HoldsAssets(""));
    EXPECT_TRUE(Resources::HoldsAssets((m_dir / "assets").string()));
    Resources::SetAssetsDir({});
    // The next place is this build's source tree, which holds the real assets.
    EXPECT_NE(Resources::AssetsDir(), (m_dir / "empty").string());
    EXPECT_TRUE(Resources::HoldsAssets(Resources::AssetsDir()));
}

}  // namespace
