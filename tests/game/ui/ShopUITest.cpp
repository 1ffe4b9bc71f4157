#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/GrayoutHelper.h"
#include "game/ui/ShopUI.h"
#include "tests/game/ui/ScreensFixture.h"

#include <string>

namespace
{

using SnowTest::IsShown;

class ShopUITest : public SnowTest::ScreensTest
{
protected:
    ShopUI& OpenShop()
    {
        ShopUI& shop = Make<ShopUI>("UI/ShopUI");
        shop.Show();
        shop.Init();
        return shop;
    }
    PlayerDataMgr& Data() { return *Quarn::Singleton<PlayerDataMgr>::Instance(); }
    static const Outfit& Nth(int i) { return OutfitCatalog::All()[static_cast<size_t>(i)]; }
};

TEST_F(ShopUITest, BuyIsGreyedOutAndDeadUntilTheCoinsReachThePriceThenBuysAndWears)
{
    Data().SetCoin(Nth(1).price - 1);
    ShopUI& shop = OpenShop();
    EXPECT_EQ(shop.Selected(), 0) << "the shop opens on the worn outfit";
    ASSERT_EQ(shop.ActionButton(), nullptr) << "the worn outfit offers nothing to do";
    EXPECT_EQ(shop.m_wearTxt->GetText(), "WORN");

    shop.Select(1);
    ASSERT_EQ(shop.ActionButton(), shop.m_buy);
    EXPECT_FALSE(shop.m_buy->Interactable());
    EXPECT_TRUE(shop.m_buyGray->IsGray());
    EXPECT_EQ(shop.m_buyTxt->GetText(), "BUY " + std::to_string(Nth(1).price));
    shop.OnClickBuy();
    EXPECT_FALSE(OutfitWardrobe::Owns(Nth(1).id));
    EXPECT_EQ(Data().Coin(), Nth(1).price - 1);

    Data().SetCoin(Nth(1).price + 5);
    shop.Select(1);
    EXPECT_TRUE(shop.m_buy->Interactable());
    EXPECT_FALSE(shop.m_buyGray->IsGray());
    shop.OnClickBuy();
    EXPECT_EQ(Data().Coin(), 5);
    EXPECT_EQ(&OutfitWardrobe::Worn(), &Nth(1));
    EXPECT_FALSE(IsShown(shop.m_buy));
    EXPECT_EQ(shop.CardOf(1)->price->GetText(), "WORN");
    EXPECT_EQ(shop.CardOf(0)->price->GetText(), "OWNED");
    EXPECT_EQ(shop.m_coinTxt->GetText(), "5");

    // The old outfit is one tap away again.
    shop.Select(0);
    ASSERT_EQ(shop.ActionButton(), shop.m_wear);
    EXPECT_EQ(shop.m_wearTxt->GetText(), "WEAR");
    shop.OnClickWear();
    EXPECT_EQ(&OutfitWardrobe::Worn(), &OutfitCatalog::Default());
}

TEST_F(ShopUITest, PagesHoldEveryOutfitOnceAndTheSelectionFollowsThem)
{
    ShopUI& shop = OpenShop();
    ASSERT_EQ(ShopUI::Pages(), (static_cast<int>(OutfitCatalog::All().size()) + 11) / 12);
    int cards = 0;
    // The last place of a page: on a shorter next page that place is empty.
    shop.Select(ShopUI::kPerPage - 1);
    for (int page = 0; page < ShopUI::Pages(); ++page)
    {
        SCOPED_TRACE(page);
        EXPECT_EQ(shop.m_pageTxt->GetText(), std::to_string(page + 1) + "/" + std::to_string(ShopUI::Pages()));
        int lit = 0;
        for (const ShopUI::Card& card : shop.m_cards)
        {
            lit += IsShown(&card.selection->GetSceneObject()) ? 1 : 0;
            if (IsShown(card.button))
            {
                EXPECT_EQ(card.name->GetText(), std::string(Nth(cards).name));
                ++cards;
            }
        }
        EXPECT_EQ(lit, 1) << "one card is lit, never an empty place";
        EXPECT_EQ(shop.m_nextPage->Interactable(), page + 1 < ShopUI::Pages());
        EXPECT_EQ(shop.m_prevPage->Interactable(), page > 0);
        shop.TurnPage(1);
    }
    EXPECT_EQ(cards, static_cast<int>(OutfitCatalog::All().size()));
    shop.Select(1000);
    EXPECT_EQ(shop.Selected(), cards - 1);
    EXPECT_EQ(shop.Page(), ShopUI::Pages() - 1);
    EXPECT_NE(shop.CardOf(cards - 1), nullptr);
    EXPECT_EQ(shop.CardOf(0), nullptr);
}

TEST_F(ShopUITest, KeysAndAPadMoveTheSelectionActAndClose)
{
    Data().SetCoin(10'000'000);
    ShopUI& shop = OpenShop();
    PressKey(Snow::KeyCode::RightArrow);
    EXPECT_EQ(shop.Selected(), 1);
    PressKey(Snow::KeyCode::S);
    EXPECT_EQ(shop.Selected(), 1 + ShopUI::kColumns);
    PressKey(Snow::KeyCode::UpArrow);
    PressKey(Snow::KeyCode::A);
    EXPECT_EQ(shop.Selected(), 0);
    PressKey(Snow::KeyCode::D);
    PressKey(Snow::KeyCode::Return);
    EXPECT_EQ(&OutfitWardrobe::Worn(), &Nth(1)) << "Return buys the selected outfit";
    PressKey(Snow::KeyCode::RightArrow);
    PressKey(Snow::KeyCode::PadA);
    EXPECT_EQ(&OutfitWardrobe::Worn(), &Nth(2)) << "so does the pad's A";
    PressKey(Snow::KeyCode::PadB);
    EXPECT_FALSE(shop.Actived()) << "the pad's B leaves the shop";
    shop.Show();
    PressKey(Snow::KeyCode::Backspace);
    EXPECT_FALSE(shop.Actived());
}

TEST_F(ShopUITest, TheShopKeepsClearOfANotch)
{
    const int w = Snow::Screen::Width(), h = Snow::Screen::Height();
    Snow::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h) - 90.0f});
    ShopUI& shop = OpenShop();
    RunFrames(1);
    EXPECT_NEAR(shop.m_content->AnchorMax().y, (static_cast<float>(h) - 90.0f) / static_cast<float>(h), 1e-3f);
    EXPECT_FLOAT_EQ(shop.m_content->AnchorMin().y, 0.0f);
    Snow::Screen::ClearSafeArea();
}

}  // namespace
