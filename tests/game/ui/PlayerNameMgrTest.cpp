#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/events/EventListener.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"
#include "game/content/RankAtlases.h"
#include "game/course/AtlasMgr.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/PlayerNameMgr.h"
#include "game/ui/RunnerIOStartUI.h"
#include "tests/game/ui/ScreensFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
namespace fs = std::filesystem;

class PlayerNameMgrTest : public SnowTest::ScreensTest
{
protected:
    ~PlayerNameMgrTest() override
    {
        if (!m_assets.empty())
        {
            Snow::Resources::SetAssetsDir(m_savedAssets);
            fs::remove_all(m_assets);
        }
    }

    // A names file of our own in a scratch assets folder.
    void UseNames(const std::string& text)
    {
        if (m_assets.empty())
            m_savedAssets = Snow::Resources::AssetsDir();
        m_assets = fs::temp_directory_path() / ("snowcrowd-names-" + std::to_string(::getpid()));
        fs::create_directories(m_assets);
        std::ofstream(m_assets / "RandomName.txt") << text;
        Snow::Resources::SetAssetsDir(m_assets.string());
    }

    PlayerNameMgr& Names() { return *GetScene().CreateObject("Names")->AddComponent<PlayerNameMgr>(); }

    fs::path m_assets;
    std::string m_savedAssets;
};

TEST_F(PlayerNameMgrTest, NamesAreSplitAtCommasAndTrimmedWhenPicked)
{
    UseNames("Anna,\nBo \t, ,Cy\r\n");
    PlayerNameMgr& mgr = Names();
    mgr.Init();
    EXPECT_EQ(mgr.Names(), (std::vector<std::string>{"Anna", "\nBo \t", " ", "Cy\r\n"}));
    const std::set<std::string> allowed = {"Anna", "Bo", "", "Cy"};
    std::set<std::string> seen;
    for (const std::optional<std::string>& name : mgr.PickRandomNames(200))
    {
        ASSERT_TRUE(name);
        EXPECT_TRUE(allowed.count(*name)) << "[" << *name << "]";
        seen.insert(*name);
    }
    EXPECT_EQ(seen, allowed) << "every name can be drawn, repeats allowed";

    // A second Init keeps what the first one read.
    std::ofstream(m_assets / "RandomName.txt") << "Zed";
    mgr.Init();
    EXPECT_EQ(mgr.Names().size(), 4u);
}

TEST_F(PlayerNameMgrTest, RivalsOfOneRaceNeverShareANameNorThePlayers)
{
    struct Case
    {
        const char* file;
        int rivals;
        std::set<std::string> allowed;
    };
    const std::vector<Case> cases = {
        {"Ann,Bob,Cy,Dee,Eve,Fay", 4, {"Bob", "Cy", "Dee", "Eve", "Fay"}},
        {"Ann, Ann ,Bob,\nBob,,  ,Ann", 4, {"Bob", "Rival 1", "Rival 2", "Rival 3"}},
        {"Rival 1,Rival 1", 3, {"Rival 1", "Rival 2", "Rival 3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        UseNames(c.file);
        PlayerNameMgr& mgr = Names();
        mgr.Init();
        for (int draw = 0; draw < 20; ++draw)
        {
            const std::vector<std::string> rivals = mgr.PickRivalNames(c.rivals, "Ann");
            ASSERT_EQ(rivals.size(), static_cast<size_t>(c.rivals));
            EXPECT_EQ(std::set<std::string>(rivals.begin(), rivals.end()).size(), rivals.size());
            for (const std::string& name : rivals) EXPECT_TRUE(c.allowed.count(name)) << name;
        }
    }
    EXPECT_TRUE(Names().PickRivalNames(0, "Ann").empty());
}

TEST_F(PlayerNameMgrTest, CountsAndAMissingFile)
{
    PlayerNameMgr& mgr = Names();
    EXPECT_TRUE(mgr.PickRandomNames(0).empty());
    EXPECT_TRUE(mgr.PickRandomNames(-3).empty());
    const auto unloaded = mgr.PickRandomNames(3);
    ASSERT_EQ(unloaded.size(), 3u);
    for (const auto& name : unloaded) EXPECT_FALSE(name) << "before Init no entry holds a name";

    UseNames("");
    fs::remove(m_assets / "RandomName.txt");
    mgr.Init();
    EXPECT_FALSE(mgr.IsLoaded());
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 1);
    EXPECT_EQ(mgr.PickRandomNames(2).size(), 2u);
}

TEST_F(PlayerNameMgrTest, TheShippedNamesAreEnoughAndDistinct)
{
    PlayerNameMgr& mgr = Names();
    mgr.Init();
    std::set<std::string> names;
    for (const std::optional<std::string>& n : mgr.PickRandomNames(2000))
    {
        ASSERT_TRUE(n);
        EXPECT_FALSE(n->empty());
        names.insert(*n);
    }
    EXPECT_GE(mgr.Names().size(), 40u);
    EXPECT_EQ(names.size(), mgr.Names().size()) << "no name twice in the file";
}

TEST_F(PlayerNameMgrTest, EveryFlagCodeHasAPaintedSprite)
{
    PlayerNameMgr& mgr = Names();
    EXPECT_EQ(mgr.PickRandomFlag(), nullptr) << "no atlas in the scene";

    AtlasMgr* atlases = GetScene().CreateObject("AtlasMgr")->AddComponent<AtlasMgr>();
    atlases->FlagAtlas = PaintFlagAtlas();
    atlases->RankIconAtlas = PaintRankIconAtlas();
    ASSERT_EQ(mgr.Flags().size(), 11u);
    for (const std::string& code : mgr.Flags())
    {
        Snow::SpritePtr flag = atlases->FlagAtlas->GetSprite("flag_" + code);
        ASSERT_NE(flag, nullptr) << code;
        ASSERT_NE(flag->texture, nullptr);
        // The middle of each flag is painted, not left clear.
        const int x = static_cast<int>(flag->rect.x + flag->rect.width / 2);
        const int y = flag->texture->Height() - 1 - static_cast<int>(flag->rect.y + flag->rect.height / 2);
        EXPECT_EQ(flag->texture->GetPixel(x, y).a, 255) << code;
    }
    for (int place = 1; place <= 3; ++place)
        EXPECT_TRUE(atlases->RankIconAtlas->HasSprite("rank_" + std::to_string(place)));

    std::set<std::string> drawn;
    for (int i = 0; i < 300; ++i)
    {
        Snow::SpritePtr flag = mgr.PickRandomFlag();
        ASSERT_NE(flag, nullptr);
        drawn.insert(flag->name);
    }
    EXPECT_EQ(drawn.size(), 11u);
}

TEST_F(PlayerNameMgrTest, TheStartScreenStoresOnlyAChangedName)
{
    int nameEvents = 0;
    int startEvents = 0;
    Quarn::Event::EventListener listener;
    auto count = [](int& n)
    {
        return [&n](const std::any&)
        {
            ++n;
            return Quarn::Event::OptionalEventResult{};
        };
    };
    listener.ListenForEvent(EventId(EGameEventTypes::ON_PLAYER_NAME_CHANGE), count(nameEvents), true, 0);
    listener.ListenForEvent(EventId(EGameEventTypes::ON_CLICK_RUNNER_START_UI_START), count(startEvents),
                            true, 0);

    RunnerIOStartUI& ui = Make<RunnerIOStartUI>("UI/RunnerIOStartUI");
    EXPECT_EQ(ui.m_nameInput->GetText(), "You") << "filled as the screen is made, before its first frame";
    RunFrames(1);

    ui.m_nameInput->SetText("You");
    ui.OnChangeName();
    EXPECT_EQ(nameEvents, 0);
    EXPECT_FALSE(Snow::PlayerPrefs::HasKey("PLAYER_NAME_KEY"));

    ui.m_nameInput->SetText("Mika");
    ui.OnChangeName();
    EXPECT_EQ(nameEvents, 1);
    EXPECT_EQ(Quarn::Singleton<PlayerDataMgr>::Instance()->Name(), "Mika");
    ui.OnChangeName();
    EXPECT_EQ(nameEvents, 1);

    ui.OnClickStart();
    EXPECT_EQ(startEvents, 1);
    EXPECT_FALSE(ui.GetSceneObject().ActiveSelf());
}

}  // namespace
