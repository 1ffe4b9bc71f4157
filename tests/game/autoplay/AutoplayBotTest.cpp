#include "engine/analytics/Analytics.h"
#include "engine/platform/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/events/Singleton.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/content/GameContent.h"
#include "game/crowd/SkierLooks.h"
#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/ShopUI.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

class AutoplayBotTest : public SnowTest::EngineTest
{
protected:
    AutoplayBotTest()
    {
        RegisterGameContent();
        Snow::PlayerPrefs::Close();
        m_analytics = &Snow::Analytics::UseMemoryBackend();
    }
    ~AutoplayBotTest() override
    {
        Snow::Analytics::Close();
        Snow::PlayerPrefs::Close();
    }

    Snow::MemoryAnalytics* m_analytics = nullptr;
};

// The whole first level through the pointer alone: the start tap, the steering drag and the continue tap.
TEST_F(AutoplayBotTest, PlaysTheFirstLevelThroughThePointer)
{
    AutoplayBot bot;
    int heldInPlay = 0;
    int framesInPlay = 0;
    GetEngine().SetInputDriver(
        [&]
        {
            bot.Drive();
            if (MainGameMgr* mgr = MainGameMgr::Instance(); mgr && mgr->State() == GameState::Play)
            {
                ++framesInPlay;
                heldInPlay += Snow::Input::GetMouseButton(0) ? 1 : 0;
            }
        });
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));

    PlayerDataMgr* data = Quarn::Singleton<PlayerDataMgr>::Instance();
    for (int frame = 0; frame < 4000 && m_analytics->Events().size() < 3; ++frame) RunFrames(1);

    ASSERT_EQ(m_analytics->Events().size(), 3u) << "started, finished, and the next level started";
    EXPECT_EQ(m_analytics->Events()[1].event, "game_finished");
    EXPECT_TRUE(m_analytics->Events()[1].won);
    EXPECT_EQ(data->MapLevel(), 2);
    EXPECT_GT(data->Coin(), 100) << "the reward was banked";
    EXPECT_EQ(bot.Taps(), 2);
    EXPECT_GT(framesInPlay, 600);
    EXPECT_GT(heldInPlay, framesInPlay * 9 / 10) << "the bot steers by holding the pointer down";
}

// With coins for the two cheapest outfits, the first start screen is a shopping trip through the shop's
// own buttons: open, pick, buy, pick, buy, close, and only then the tap that starts the run.
TEST_F(AutoplayBotTest, ShopsForWhatItCanAffordOnTheStartScreenThenPlays)
{
    const auto all = OutfitCatalog::All();
    PlayerDataMgr* data = Quarn::Singleton<PlayerDataMgr>::Instance();
    data->SetCoin(all[1].price + all[2].price + 7);
    AutoplayBot bot;
    GetEngine().SetInputDriver([&] { bot.Drive(); });
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
    for (int frame = 0; frame < 2000; ++frame)
    {
        RunFrames(1);
        if (MainGameMgr* mgr = MainGameMgr::Instance(); mgr && mgr->State() == GameState::Play)
            break;
    }
    ASSERT_EQ(MainGameMgr::Instance()->State(), GameState::Play);
    EXPECT_EQ(data->Coin(), 7);
    EXPECT_EQ(OutfitWardrobe::OwnedCount(), 3);
    EXPECT_EQ(&OutfitWardrobe::Worn(), &all[2]) << "the last one bought is worn";
    EXPECT_EQ(bot.Taps(), 7);
    UIWindow* shop = MainGameUIMgr::Instance()->FindUI(ShopUI::kName);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->Actived()) << "the shop is closed before the run";
    EXPECT_EQ(SkierLooks::WornId(), all[2].id);
}

}  // namespace
