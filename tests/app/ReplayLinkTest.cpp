// What a replay's header may make of a session: only the game's own scenes, no developer tools, and the
// player data it carries held within what the store holds.
#include "app/ReplayLink.h"
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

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
