#include "engine/store/PlayerPrefs.h"
#include "framework/events/EventListener.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"
#include "game/data/ColorMgr.h"
#include "game/data/PlayerDataMgr.h"
#include "tests/support/EngineFixture.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Snow::PlayerPrefs;

class PlayerDataMgrTest : public SnowTest::EngineTest
{
protected:
    PlayerDataMgrTest() { PlayerPrefs::Close(); }
    ~PlayerDataMgrTest() override { PlayerPrefs::Close(); }

    // The scene's colour manager decides the size of the deck.
    void AddThemes(int count)
    {
        ColorMgr* colors = GetScene().CreateObject("ColorMgr")->AddComponent<ColorMgr>();
        for (int i = 0; i < count; ++i)
            colors->TreeColors.push_back(Snow::Color{i / 10.0f, 0.5f, 0.5f, 1.0f});
    }

    PlayerDataMgr& Data() { return *Quarn::Singleton<PlayerDataMgr>::Instance(); }
};

TEST_F(PlayerDataMgrTest, ANewPlayerStartsOnLevelOneWithNothingStored)
{
    AddThemes(3);
    Data().Init();
    EXPECT_EQ(Data().MapLevel(), 1);
    EXPECT_EQ(Data().Name(), "You");
    EXPECT_EQ(Data().Coin(), 0);
    EXPECT_EQ(Data().MaxScore(), 0);
    EXPECT_TRUE(Data().GetMapData().PatternIdxs.empty());
    EXPECT_EQ(Data().GetMapData().ColorIdx, 0);

    Data().SaveMapData();
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY"), R"({"PatternIdxs":[],"ColorIdx":0})");
}

TEST_F(PlayerDataMgrTest, SettersWriteTheirKeys)
{
    Data().SetMapLevel(12);
    Data().SetCoin(1500);
    Data().SetMaxScore(88);
    Data().SetName("Ana");
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_MAP_LEVEL_KEY"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN_KEY"), 1500);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_MAX_SCORE_KEY"), 88);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME_KEY"), "Ana");
    EXPECT_EQ(Data().MapLevel(), 12);
    EXPECT_EQ(Data().Name(), "Ana");
}

TEST_F(PlayerDataMgrTest, SettingTheNameAnnouncesIt)
{
    int calls = 0;
    Quarn::Event::EventListener listener;
    listener.ListenForEvent(
        EventId(EGameEventTypes::ON_PLAYER_NAME_CHANGE),
        [&](const std::any&)
        {
            ++calls;
            return Quarn::Event::OptionalEventResult{};
        },
        false, 0);
    Data().SetName("Bo");
    EXPECT_EQ(calls, 1);
}

TEST_F(PlayerDataMgrTest, LoadsAStoredCourseRecordAndKeepsDefaultsForMissingMembers)
{
    struct Case
    {
        const char* stored;
        std::vector<int> patterns;
        int colorIdx;
    };
    const std::vector<Case> cases = {
        {R"({"PatternIdxs":[12,17,26],"ColorIdx":2})", {12, 17, 26}, 2},
        {R"({"ColorIdx":3})", {}, 3},
        {R"({"PatternIdxs":[11],"Other":true})", {11}, 0},
    };
    for (const Case& c : cases)
    {
        Quarn::Singleton<PlayerDataMgr>::Remove();
        PlayerPrefs::SetString("PLAYER_MAP_DATA_KEY", c.stored);
        Data().Init();
        EXPECT_EQ(Data().GetMapData().PatternIdxs, c.patterns) << c.stored;
        EXPECT_EQ(Data().GetMapData().ColorIdx, c.colorIdx) << c.stored;
    }
}

TEST_F(PlayerDataMgrTest, UnreadableCourseDataLoadsFreshAndIsOnlyReplacedByTheNextSave)
{
    for (const char* stored : {"not json", "null", "[12,13]", R"({"PatternIdxs":"12"})",
                               R"({"PatternIdxs":[1.5]})", R"({"ColorIdx":"2"})", R"({"PatternIdxs":[12)"})
    {
        Quarn::Singleton<PlayerDataMgr>::Remove();
        PlayerPrefs::SetString("PLAYER_MAP_DATA_KEY", stored);
        m_log.Clear();
        Data().Init();
        EXPECT_TRUE(Data().GetMapData().PatternIdxs.empty()) << stored;
        EXPECT_EQ(Data().GetMapData().ColorIdx, 0) << stored;
        EXPECT_EQ(m_log.Count(Snow::LogLevel::Warning), 0) << stored;
        EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY"), stored);

        Data().GetMapData().PatternIdxs = {14};
        Data().SaveMapData();
        EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY"), R"({"PatternIdxs":[14],"ColorIdx":0})");
    }
}

TEST_F(PlayerDataMgrTest, DealsTheDeckInOrderThenReshufflesFromItsStart)
{
    AddThemes(4);
    Data().Init();
    std::vector<int> dealt;
    for (int i = 0; i < 3; ++i)
    {
        Data().ChangeColor();
        dealt.push_back(Data().GetMapData().ColorIdx);
    }
    EXPECT_EQ(dealt, (std::vector<int>{1, 2, 3}));

    Data().ChangeColor();
    std::vector<int> deck = Data().ColorDeck();
    EXPECT_EQ(Data().GetMapData().ColorIdx, deck[0]);
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PlayerDataMgrTest, ADealtThemeReachesTheStoreOnlyWithTheNextSave)
{
    AddThemes(4);
    Data().Init();
    Data().GetMapData().PatternIdxs = {12, 13};
    Data().SaveMapData();

    Data().ResetMapData();
    Data().ChangeColor();
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY"), R"({"PatternIdxs":[],"ColorIdx":0})");
    Data().SaveMapData();
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY"), R"({"PatternIdxs":[],"ColorIdx":1})");
}

TEST_F(PlayerDataMgrTest, DealingWithoutThemesKeepsTheThemeAndSaysSo)
{
    Data().Init();
    Data().ChangeColor();
    EXPECT_EQ(Data().GetMapData().ColorIdx, 0);
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 1);
}

}  // namespace

namespace
{

TEST_F(PlayerDataMgrTest, StoredNumbersOutsideTheirRangeReadAsTheNearestSoundOne)
{
    struct Case
    {
        long long stored;
        int level, coin, maxScore;
    };
    const Case cases[] = {
        {0, 1, 0, 0},
        {-5, 1, 0, 0},
        {1'000'000, 1'000'000, 1'000'000, 1'000'000},
        {1'000'001, 1'000'000, 1'000'001, 1'000'001},
        {1'000'000'000'000LL, 1'000'000, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::SetString("PLAYER_MAP_LEVEL_KEY", std::to_string(c.stored));
        PlayerPrefs::SetString("PLAYER_COIN_KEY", std::to_string(c.stored));
        PlayerPrefs::SetString("PLAYER_MAX_SCORE_KEY", std::to_string(c.stored));
        EXPECT_EQ(Data().MapLevel(), c.level) << c.stored;
        EXPECT_EQ(Data().Coin(), c.coin) << c.stored;
        EXPECT_EQ(Data().MaxScore(), c.maxScore) << c.stored;
    }
    Data().SetMapLevel(INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_MAP_LEVEL_KEY"), PlayerDataMgr::kMaxMapLevel);
    Data().SetMapLevel(PlayerDataMgr::kMaxMapLevel + 0);
    Data().AdvanceMapLevel();  // a win on the last level stays there
    EXPECT_EQ(Data().MapLevel(), PlayerDataMgr::kMaxMapLevel);
}

TEST_F(PlayerDataMgrTest, AddingCoinsHoldsAtTheLimit)
{
    Data().SetCoin(INT_MAX - 5);
    Data().AddCoin(3);
    EXPECT_EQ(Data().Coin(), INT_MAX - 2);
    Data().AddCoin(1'000'000);
    EXPECT_EQ(Data().Coin(), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN_KEY"), INT_MAX);
}

// Another copy of the game banks and wins on the same save between this copy's reads and writes: both
// copies' gains are kept.
TEST_F(PlayerDataMgrTest, GainsAreAddedToTheSaveAsItIsNotAsItWasRead)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snow-data-gains-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir);
    Data().SetCoin(100);
    Data().SetMapLevel(7);
    EXPECT_EQ(Data().Coin(), 100);
    EXPECT_EQ(Data().MapLevel(), 7);
    {
        auto other = Snow::PreferenceStore::OpenFile(dir / PlayerPrefs::FileName);
        other->SetInt("PLAYER_COIN_KEY", 4250);
        other->SetInt("PLAYER_MAP_LEVEL_KEY", 8);
    }
    Data().AddCoin(50);
    Data().AdvanceMapLevel();
    EXPECT_EQ(Data().Coin(), 4300);
    EXPECT_EQ(Data().MapLevel(), 9);
    PlayerPrefs::Close();
    auto saved = Snow::PreferenceStore::OpenFile(dir / PlayerPrefs::FileName);
    EXPECT_EQ(saved->GetInt("PLAYER_COIN_KEY", 0), 4300);
    EXPECT_EQ(saved->GetInt("PLAYER_MAP_LEVEL_KEY", 1), 9);
    saved.reset();
    std::filesystem::remove_all(dir);
}

#ifdef __EMSCRIPTEN__
// In a page the save is kept only once the page has copied the data folder to IndexedDB, so every change of
// the file asks for a copy: the coins a bonus run banks block by block too, or a tab closed on the finish
// screen loses the reward it shows.
TEST_F(PlayerDataMgrTest, InABrowserEveryChangeOfTheSaveAsksThePageToKeepIt)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snow-data-copies-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir);
    EM_ASM({
        Module.snowCopiesAsked = 0;
        Module.snowStoreWritten = function() { ++Module.snowCopiesAsked; };
    });
    const auto asked = [] { return EM_ASM_INT({ return Module.snowCopiesAsked; }); };
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"coins set", [this] { Data().SetCoin(100); }},
        {"coins banked", [this] { Data().AddCoin(50); }},
        {"level raised", [this] { Data().AdvanceMapLevel(); }},
        {"best score", [this] { Data().SetMaxScore(12); }},
    };
    for (const auto& c : changes)
    {
        const int before = asked();
        c.change();
        EXPECT_GT(asked(), before) << c.what;
    }
    EXPECT_EQ(Data().Coin(), 150);
    EM_ASM({ delete Module.snowStoreWritten; });
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
