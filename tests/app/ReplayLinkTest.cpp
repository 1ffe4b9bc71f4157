// A window's recording as R drives it, and what a replay's header may make of a session: only the game's own
// scenes, no developer tools, and the player data it carries held within what the store holds.
#include "app/ReplayLink.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ui/Toast.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

class ReplayLinkTest : public SnowTest::EngineTest
{
protected:
    ReplayLinkTest()
    {
        m_dir = fs::temp_directory_path() / ("snowcrowd-link-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_toast = GetScene().CreateObject("Toast")->AddComponent<Toast>();
    }
    ~ReplayLinkTest() override
    {
        m_link.Stop();
        Snow::Input::SetObserver(nullptr);
        fs::remove_all(m_dir);
    }

    // A window's session: recorded in memory from its start, R saves it to the data folder.
    void Attach(const fs::path& dataDir)
    {
        RunOptions options;
        options.headless = false;
        std::string error;
        ASSERT_TRUE(m_link.Attach(GetEngine(), options, 7, dataDir, error)) << error;
    }

    fs::path m_dir;
    Toast* m_toast = nullptr;
    ReplayLink m_link;
};
}  // namespace

// R gives no other sign that the session is being written: the toast names the file when it starts and stops.
TEST_F(ReplayLinkTest, StartingAndStoppingARecordingShowsAToast)
{
    Attach(m_dir);
    RunFrames(3);
    m_link.ToggleFile();
    EXPECT_EQ(m_toast->Showing(), "Recording to replay-001.snowreplay (R stops)");
    EXPECT_TRUE(fs::exists(m_dir / "replay-001.snowreplay"));
    RunFrames(3);
    m_link.ToggleFile();
    EXPECT_EQ(m_toast->Showing(), "Recording stopped: replay-001.snowreplay");

    // The next one goes to a new file.
    m_link.ToggleFile();
    EXPECT_EQ(m_toast->Showing(), "Recording to replay-002.snowreplay (R stops)");
    m_link.ToggleFile();
    RunSeconds(Toast::kSeconds + 0.1f);
    EXPECT_EQ(m_toast->Showing(), "") << "gone after a moment";
}

TEST_F(ReplayLinkTest, ARecordingThatCannotStartSaysSo)
{
    // The data folder is a file: nothing can be written under it.
    const fs::path blocked = m_dir / "not-a-folder";
    std::ofstream(blocked) << "x";
    Attach(blocked);
    m_link.ToggleFile();
    EXPECT_EQ(m_toast->Showing().rfind("Recording failed: cannot record to", 0), 0u) << m_toast->Showing();
}

namespace
{
namespace fs = std::filesystem;

fs::path WriteReplay(const ReplayHeader& header, const std::string& name)
{
    ReplayEncoder enc;
    enc.Begin(header);
    ReplayFrame space{1.0f / 60, true, {{ReplayEvent::Kind::Key, 0, 0, static_cast<int>(Snow::KeyCode::Space), 0, 0, true, {}}}};
    enc.Add(space);
    enc.End();
    const std::vector<std::uint8_t> bytes = enc.TakeBytes();
    const fs::path file = fs::temp_directory_path() / ("snow-link-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
}

TEST(ReplayLink, AReplayPlaysOnlyTheGamesOwnScenesAndNeverTheDeveloperTools)
{
    struct Case
    {
        const char* scene;
        bool plays;
    };
    for (const Case& c : {Case{"Startup", true}, Case{"MainGame", true}, Case{"PatternEditor", false},
                          Case{"Board", false}, Case{"Ranking", false}, Case{"", false}})
    {
        ReplayHeader header;
        header.scene = c.scene;
        const fs::path file = WriteReplay(header, std::string("scene-") + c.scene);
        RunOptions options;
        options.replayFile = file.string();
        options.dev = true;
        std::string error;
        ReplayLink link;
        testing::internal::CaptureStderr();
        EXPECT_EQ(link.Prepare(options, error), c.plays) << c.scene << ": " << error;
        testing::internal::GetCapturedStderr();
        if (c.plays)
        {
            EXPECT_EQ(options.scene, c.scene);
            EXPECT_FALSE(options.dev) << "a replay never opens the developer tools";
            EXPECT_NE(options.dataDir, "");
        }
        else
        {
            EXPECT_NE(error.find("plays only the game itself"), std::string::npos) << error;
        }
        fs::remove(file);
    }
}

TEST(ReplayLink, HeaderNumbersBeyondTheStoresRangeAreHeldAtItsEnds)
{
    struct Case
    {
        std::int64_t recorded;
        int stored;
    };
    for (const Case& c : {Case{1'000'000'000'000, INT_MAX}, Case{2'147'483'648, INT_MAX},
                          Case{-1'000'000'000'000, INT_MIN}, Case{4150, 4150}})
    {
        Snow::PlayerPrefs::Close();
        ReplayHeader header;
        header.player["PLAYER_MAP_LEVEL_KEY"] = c.recorded;
        header.player["PLAYER_COIN_KEY"] = c.recorded;
        ReplayLink::ApplyPlayerData(header);
        EXPECT_EQ(Snow::PlayerPrefs::GetInt("PLAYER_MAP_LEVEL_KEY", 1), c.stored) << c.recorded;
        EXPECT_EQ(Snow::PlayerPrefs::GetInt("PLAYER_COIN_KEY", 0), c.stored) << c.recorded;
    }
    Snow::PlayerPrefs::Close();
}

}  // namespace
