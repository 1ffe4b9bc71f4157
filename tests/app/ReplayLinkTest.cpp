#include "app/ReplayLink.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/Toast.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
