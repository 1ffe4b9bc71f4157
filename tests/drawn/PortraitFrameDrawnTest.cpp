#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "game/base/Consts.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/StartUI.h"
#include "tests/drawn/DrawnGameFixture.h"

#include <vector>

namespace SnowTest
{

namespace
{
// The game in a landscape window, as on a desktop monitor.
class WideWindowDrawn : public DrawnGameTest
{
protected:
    WideWindowDrawn()
    {
        m_windowWidth = 960;
        m_windowHeight = 540;
    }

    // Part of the pixels of window column `x` that are black.
    static float BlackShare(const Picture& window, int x)
    {
        return window.ShareNear(Snow::Color32{0, 0, 0, 255}, {float(x), 0.0f, 1.0f, float(window.height)}, 6);
    }
};
}  // namespace

TEST_F(WideWindowDrawn, ShowsThePortraitFrameCentredWithBarsBesideIt)
{
    RunSeconds(0.3f);
    const Snow::Rect frameAt = Snow::Screen::FrameInWindow();
    ASSERT_EQ(Snow::Screen::WindowWidth(), 960);
    ASSERT_EQ(Snow::Screen::WindowHeight(), 540);
    // 9 : 16 at the full height of 540 pixels, in the middle.
    EXPECT_EQ(frameAt, (Snow::Rect{328.0f, 0.0f, 304.0f, 540.0f}));

    const Picture window = Window();
    const Picture frame = Frame();
    window.MaybeSave("wide_window");
    ASSERT_EQ(window.width, 960);
    ASSERT_EQ(window.height, 540);
    ASSERT_EQ(frame.width, 304);
    ASSERT_EQ(frame.height, 540);

    // Pixel columns across the window: black bars at both sides, the game's picture in the middle.
    for (const int x : {0, 100, 250, 327, 632, 800, 959})
        EXPECT_GT(BlackShare(window, x), 0.99f) << "column " << x << " is no bar";
    for (const int x : {329, 400, 480, 560, 630})
        EXPECT_LT(BlackShare(window, x), 0.05f) << "column " << x << " shows no game";
    // The frame is the game's picture copied one to one.
    int differing = 0;
    for (int y = 0; y < frame.height; y += 3)
        for (int x = 0; x < frame.width; x += 3)
            if (Picture::Distance(window.At(x + 328, y), frame.At(x, y)) > 30)
                ++differing;
    EXPECT_LT(differing, 50) << "the middle of the window is not the game's frame";

    // The start screen's UI lies inside the frame and is drawn there.
    UIWindow* start = MainGameUIMgr::Instance()->FindUI(Consts::UI::StartUI);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->Actived());
    std::vector<Snow::Graphic*> graphics;
    start->GetSceneObject().GetComponentsInChildren(graphics);
    ASSERT_FALSE(graphics.empty());
    for (Snow::Graphic* g : graphics)
        EXPECT_TRUE(Inside(ScreenRect(g->GetSceneObject()), ScreenArea(), 2.0f)) << g->GetSceneObject().GetName();
    const Picture scene = SceneOnly();
    const Snow::Rect hint = ScreenRect(*start->GetSceneObject().GetTransform().Find("SafeArea/Hint"));
    EXPECT_GT(frame.ShareDifferent(scene, hint), 0.06f) << "the hint is not drawn in the frame";

    // Play goes on in the frame: a press in it starts the run, and the crowd is on the screen.
    StartPlay();
    RunSeconds(1.0f);
    PlayerController* player = PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->GetAvatarCount(), 0);
    const Snow::Vector3 at =
        Snow::Camera::Main()->WorldToScreenPoint(player->Avatars().front()->GetTransform().Position());
    EXPECT_TRUE(ScreenArea().Contains({at.x, at.y})) << at.x << ", " << at.y;
}

}  // namespace SnowTest
