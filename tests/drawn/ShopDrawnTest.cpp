#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/OutfitCatalog.h"
#include "game/ui/ShopUI.h"
#include "tests/drawn/DrawnGameFixture.h"

#include <algorithm>

namespace SnowTest
{
namespace
{

using ShopDrawn = DrawnGameTest;

// The shop over the start screen: every card and button inside the screen and clear of a notch, and the
// turning skier drawn undimmed in the preview frame, in the selected outfit's jacket.
TEST_F(ShopDrawn, ShowsTheGridInsideTheSafeAreaAndTheSkierTurningInThePreview)
{
    const Snow::Rect screen = ScreenArea();
    const Snow::Rect notch{screen.x, screen.y, screen.width, screen.height - 50.0f};
    Snow::Screen::SetSafeArea(notch);
    ShopUI* shop = ShopUI::Open();
    ASSERT_NE(shop, nullptr);
    shop->Select(1);
    RunSeconds(0.3f);
    const Picture first = Frame();
    RunSeconds(0.5f);
    const Picture frame = Frame();
    frame.MaybeSave("shop");
    ASSERT_FALSE(frame.Empty());

    for (const ShopUI::Card& card : shop->m_cards)
        EXPECT_TRUE(Inside(ScreenRect(card.button->GetSceneObject()), notch)) << "a card outside the safe area";
    for (Snow::Button* button : {shop->m_close, shop->m_prevPage, shop->m_nextPage, shop->m_buy})
    {
        const Snow::Rect r = ScreenRect(button->GetSceneObject());
        EXPECT_TRUE(Inside(r, notch)) << button->GetSceneObject().GetName();
        // A thumb's width at the least: 9 mm of a phone 65 mm across, in the 540 pixels of the frame.
        EXPECT_GE(std::min(r.width, r.height), 0.14f * screen.width * 0.5f) << button->GetSceneObject().GetName();
    }

    // The preview is the camera's own picture, not dimmed: bright sky around a skier that turns.
    const Snow::Rect preview = Inset(ScreenRect(shop->m_previewFrame->GetSceneObject()), 0.1f);
    EXPECT_GT(frame.MeanBrightness(preview), 120.0f);
    EXPECT_GT(frame.ShareDifferent(first, preview), 0.01f) << "the skier in the preview does not turn";
    const Snow::Color jacket = Snow::Color::FromBytes(40, 150, 255);  // Glacier's
    EXPECT_GT(frame.ShareNear(ColourOf(jacket), preview, 60), 0.01f)
        << "the preview does not wear the selected outfit";
    EXPECT_EQ(OutfitCatalog::All()[1].id, "glacier");
    Snow::Screen::ClearSafeArea();
}

}  // namespace
}  // namespace SnowTest
