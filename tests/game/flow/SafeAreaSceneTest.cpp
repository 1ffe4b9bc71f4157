#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/CanvasHelper.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/RunnerIOStartUI.h"
#include "game/ui/UIWindow.h"
#include "tests/game/flow/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SnowTest
{
namespace
{

// A notch 200 pixels deep and rounded corners 40 pixels wide on the 1080 x 1920 test screen.
constexpr float kNotch = 200.0f;
constexpr float kCorner = 40.0f;

class SafeAreaScenes : public GameSceneTest
{
protected:
    SafeAreaScenes()
    {
        CanvasHelper::ResetSharedState();
        Snow::Screen::SetSafeArea({kCorner, 0.0f, 1080.0f - 2.0f * kCorner, 1920.0f - kNotch});
    }
    ~SafeAreaScenes() override
    {
        Snow::Screen::ClearSafeArea();
        CanvasHelper::ResetSharedState();
    }

    static Snow::Rect ScreenRect(Snow::Component& element)
    {
        Snow::Vector3 c[4];
        element.GetSceneObject().GetComponent<Snow::RectTransform>()->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    static void ExpectInsideTheSafeArea(const Snow::Rect& r)
    {
        EXPECT_NEAR(r.y + r.height, 1920.0f - kNotch, 1.0f) << "the top edge stops at the notch";
        EXPECT_NEAR(r.x, kCorner, 1.0f);
        EXPECT_NEAR(r.x + r.width, 1080.0f - kCorner, 1.0f);
    }
};

TEST_F(SafeAreaScenes, TheHudOfTheGameKeepsClearOfTheNotch)
{
    StartGame(1);
    HUD* hud = GetScene().FindFirstActive<HUD>();
    ASSERT_NE(hud, nullptr);
    ExpectInsideTheSafeArea(ScreenRect(*hud));
    EXPECT_FALSE(CanvasHelper::Helpers().empty());
}

// Backgrounds may run to the screen's edges (they span its width); everything else a window draws stays
// clear of the notch and the corners.
TEST_F(SafeAreaScenes, EveryWindowKeepsItsContentInsideTheSafeArea)
{
    MainGameMgr& mgr = StartGame(1);
    auto expectInside = [&](const char* step, const char* windowName)
    {
        SCOPED_TRACE(step);
        UIWindow* window = MainGameUIMgr::Instance()->FindUI(windowName);
        ASSERT_NE(window, nullptr) << windowName;
        ASSERT_TRUE(window->Actived()) << windowName;
        std::vector<Snow::Graphic*> drawn;
        window->GetSceneObject().GetComponentsInChildren(drawn);
        int checked = 0;
        for (Snow::Graphic* g : drawn)
        {
            const Snow::Rect r = ScreenRect(*g);
            if (r.width >= 1080.0f - 1.0f)
                continue;
            ++checked;
            const std::string name = g->GetSceneObject().GetName();
            EXPECT_GE(r.x, kCorner - 1.0f) << windowName << " " << name;
            EXPECT_LE(r.x + r.width, 1080.0f - kCorner + 1.0f) << windowName << " " << name;
            EXPECT_LE(r.y + r.height, 1920.0f - kNotch + 1.0f)
                << windowName << " " << name << " under the notch";
            EXPECT_GE(r.y, -1.0f) << windowName << " " << name;
        }
        EXPECT_GT(checked, 3) << windowName;
    };
    RunFrames(2);
    expectInside("level start", "StartUI");
    mgr.OnStartUITap();
    RunSeconds(1.0f);
    expectInside("in play", "LevelProgressUI");

    mgr.OnFinishLine();
    mgr.OnBonusFinish(PlayerController::Instance()->Avatars().front(), nullptr);
    RunSeconds(1.5f + 0.7f + 1.1f);
    expectInside("won", "FinishUI");
    UIWindow* finish = MainGameUIMgr::Instance()->FindUI("FinishUI");
    ASSERT_NE(finish, nullptr);
    finish->GetSceneObject().GetComponent<FinishUI>()->Init(0, false);
    RunSeconds(0.7f);
    expectInside("lost", "FinishUI");
}

TEST_F(SafeAreaScenes, TheRankingScreensKeepClearOfTheNotch)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Ranking"));
    RunFrames(1);
    RunnerIOStartUI* start = GetScene().FindFirstActive<RunnerIOStartUI>();
    ASSERT_NE(start, nullptr);
    ExpectInsideTheSafeArea(ScreenRect(*start));
}

}  // namespace
}  // namespace SnowTest
