// The shop opened over the game's start screen: the keys that answer the screen are the shop's while it is
// open, so buying with Return does not also start the run behind it.
#include "engine/analytics/Analytics.h"
#include "engine/platform/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/events/Singleton.h"
#include "game/base/GameFlow.h"
#include "game/content/GameContent.h"
#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/ShopUI.h"
#include "game/ui/UIWindow.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

class ShopOverScreensTest : public SnowTest::EngineTest
{
protected:
    ShopOverScreensTest()
    {
        RegisterGameContent();
        Snow::PlayerPrefs::Close();
        Snow::Analytics::UseMemoryBackend();
    }
    ~ShopOverScreensTest() override
    {
        Snow::Analytics::Close();
        Snow::PlayerPrefs::Close();
    }

};

TEST_F(ShopOverScreensTest, ReturnInTheShopBuysWithoutStartingTheRunBehindIt)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
    const auto startShown = []
    {
        const UIWindow* start = MainGameUIMgr::Instance() ? MainGameUIMgr::Instance()->FindUI("StartUI") : nullptr;
        return start && start->Actived();
    };
    for (int frame = 0; frame < 600 && !startShown(); ++frame) RunFrames(1);
    ASSERT_TRUE(startShown());

    const Outfit& first = OutfitCatalog::All()[1];
    Quarn::Singleton<PlayerDataMgr>::Instance()->SetCoin(first.price);
    ShopUI* shop = ShopUI::Open();
    ASSERT_NE(shop, nullptr);
    shop->Select(1);
    PressKey(Snow::KeyCode::Return);
    EXPECT_EQ(&OutfitWardrobe::Worn(), &first);
    EXPECT_EQ(GameFlow::Instance()->State(), GameState::Init) << "the run started behind the shop";

    PressKey(Snow::KeyCode::PadB);
    EXPECT_FALSE(ShopUI::Shown());
    PressKey(Snow::KeyCode::Return);
    EXPECT_EQ(GameFlow::Instance()->State(), GameState::Play) << "with the shop closed Return starts the run";
}

}  // namespace
