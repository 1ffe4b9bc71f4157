#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasHelper.h"
#include "game/ui/HUD.h"
#include "game/ui/RunnerIOStartUI.h"
#include "tests/game/flow/GameSceneFixture.h"

#include <gtest/gtest.h>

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
