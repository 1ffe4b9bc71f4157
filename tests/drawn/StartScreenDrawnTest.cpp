#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/base/Consts.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/HUD.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/StartUI.h"
#include "tests/drawn/DrawnGameFixture.h"

#include <cmath>
#include <vector>

namespace SnowTest
{

namespace
{
// Mean x of the pixels drawn over the scene in a horizontal band of the screen; -1 when none are.
float DrawnCentreX(const Picture& frame, const Picture& scene, float bandBottom, float bandTop)
{
    long sum = 0;
    long count = 0;
    frame.ForEachDifferent(scene, 60,
                           [&](int x, int y)
                           {
                               if (static_cast<float>(y) >= bandBottom && static_cast<float>(y) < bandTop)
                               {
                                   sum += x;
                                   ++count;
                               }
                           });
    return count > 0 ? static_cast<float>(sum) / static_cast<float>(count) : -1.0f;
}
}  // namespace

using StartScreenDrawn = DrawnGameTest;

TEST_F(StartScreenDrawn, ShowsItsHintWithAFingerSlidingAlongTheTrack)
{
    UIWindow* window = MainGameUIMgr::Instance()->FindUI(Consts::UI::StartUI);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Actived());
    StartUI* start = window->GetSceneObject().GetComponent<StartUI>();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->m_finger, nullptr);
    RunSeconds(0.2f);

    Picture frame = Frame();
    Picture scene = SceneOnly();
    frame.MaybeSave("start_screen");
    ASSERT_FALSE(frame.Empty());
    ASSERT_FALSE(scene.Empty());

    // Every text of the screen (the hint) is drawn over the snow, inside the screen, where its rect is.
    std::vector<Snow::Text*> texts;
    window->GetSceneObject().GetComponentsInChildren(texts);
    ASSERT_FALSE(texts.empty());
    for (Snow::Text* text : texts)
    {
        const Snow::Rect r = ScreenRect(text->GetSceneObject());
        EXPECT_TRUE(Inside(r, ScreenArea())) << text->GetText();
        EXPECT_GT(frame.ShareDifferent(scene, r), 0.06f) << "\"" << text->GetText() << "\" is not drawn";
    }

    // The finger slides: it is drawn at its rect now and, once it has moved well across, at its new rect.
    // Its lower part lies below the track, so what is drawn in that band is the finger alone.
    const Snow::Rect before = ScreenRect(*start->m_finger);
    EXPECT_TRUE(Inside(before, ScreenArea()));
    EXPECT_GT(frame.ShareDifferent(scene, Inset(before, 0.2f)), 0.07f);
    const float bandTop = before.y + before.height * 0.4f;
    EXPECT_NEAR(DrawnCentreX(frame, scene, before.y, bandTop), before.x + before.width * 0.5f,
                before.width * 0.3f);

    ASSERT_TRUE(
        RunUntil([&] { return std::abs(ScreenRect(*start->m_finger).x - before.x) > before.width; }, 2.5f))
        << "the finger stays where it started";
    frame = Frame();
    scene = SceneOnly();
    frame.MaybeSave("start_screen_later");
    const Snow::Rect after = ScreenRect(*start->m_finger);
    EXPECT_TRUE(Inside(after, ScreenArea()));
    EXPECT_GT(frame.ShareDifferent(scene, Inset(after, 0.2f)), 0.07f);
    EXPECT_NEAR(DrawnCentreX(frame, scene, after.y, after.y + after.height * 0.4f),
                after.x + after.width * 0.5f, after.width * 0.3f);
}

TEST_F(StartScreenDrawn, ShowsBestScoreAndCoinsAtTheTopAndGivesWayToPlayOnATap)
{
    HUD* hud = Mgr().m_hud;
    ASSERT_NE(hud, nullptr);
    RunSeconds(0.2f);
    Picture frame = Frame();
    Picture scene = SceneOnly();
    const Snow::Rect screen = ScreenArea();
    for (Snow::Text* text : {hud->m_highScoreTxt, hud->m_coinTxt})
    {
        ASSERT_NE(text, nullptr);
        const Snow::Rect r = ScreenRect(text->GetSceneObject());
        EXPECT_TRUE(Inside(r, screen)) << text->GetSceneObject().GetName();
        EXPECT_GT(r.y, screen.height * 0.8f) << text->GetSceneObject().GetName() << " is not at the top";
        EXPECT_GT(frame.ShareDifferent(scene, r), 0.02f)
            << text->GetSceneObject().GetName() << " is not drawn";
    }

    std::vector<Snow::Rect> hints;
    std::vector<Snow::Text*> texts;
    MainGameUIMgr::Instance()->FindUI(Consts::UI::StartUI)->GetSceneObject().GetComponentsInChildren(texts);
    for (Snow::Text* text : texts) hints.push_back(ScreenRect(text->GetSceneObject()));

    StartPlay();
    RunSeconds(0.3f);
    frame = Frame();
    scene = SceneOnly();
    frame.MaybeSave("start_screen_tapped");
    EXPECT_FALSE(MainGameUIMgr::Instance()->FindUI(Consts::UI::StartUI)->Actived());
    for (const Snow::Rect& r : hints) EXPECT_LT(frame.ShareDifferent(scene, r), 0.01f) << "the hint stays up";
}

}  // namespace SnowTest
