#include "engine/ui/Text.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/CanvasHelper.h"
#include "game/ui/HUD.h"
#include "tests/drawn/DrawnGameFixture.h"

namespace SnowTest
{
namespace
{

// A notch 110 pixels deep across the top of the 540 x 960 window.
constexpr float kNotch = 110.0f;

class SafeAreaDrawn : public DrawnGameTest
{
protected:
    SafeAreaDrawn()
    {
        CanvasHelper::ResetSharedState();
        m_safeArea = Snow::Rect{0.0f, 0.0f, 540.0f, 960.0f - kNotch};
    }
    ~SafeAreaDrawn() override { CanvasHelper::ResetSharedState(); }
};

TEST_F(SafeAreaDrawn, TheHudIsDrawnBelowTheNotch)
{
    HUD* hud = Mgr().m_hud;
    ASSERT_NE(hud, nullptr);
    RunSeconds(0.2f);
    Picture frame = Frame();
    Picture scene = SceneOnly();
    frame.MaybeSave("safe_area_notch");
    const Snow::Rect screen = ScreenArea();
    ASSERT_EQ(screen.height, 960.0f) << "the test window has its usual size";
    for (Snow::Text* text : {hud->m_highScoreTxt, hud->m_coinTxt})
    {
        ASSERT_NE(text, nullptr);
        const Snow::Rect r = ScreenRect(text->GetSceneObject());
        const std::string name = text->GetSceneObject().GetName();
        EXPECT_LE(r.y + r.height, screen.height - kNotch + 1.0f) << name << " reaches into the notch";
        EXPECT_GT(r.y, screen.height * 0.7f) << name << " is no longer near the top";
        EXPECT_GT(frame.ShareDifferent(scene, r), 0.02f) << name << " is not drawn";
        // Straight above it, in the notch, nothing of the text is drawn.
        const Snow::Rect above{r.x, screen.height - kNotch + 4.0f, r.width, kNotch - 8.0f};
        EXPECT_LT(frame.ShareDifferent(scene, above), frame.ShareDifferent(scene, r) * 0.5f) << name;
    }
}

}  // namespace
}  // namespace SnowTest
