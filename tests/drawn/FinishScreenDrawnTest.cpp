#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/Consts.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/drawn/DrawnGameFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SnowTest
{

namespace
{
struct FinishCase
{
    const char* name;
    bool win;
};

class FinishScreenDrawn : public DrawnGameTest, public ::testing::WithParamInterface<FinishCase>
{
protected:
    FinishUI* Finish()
    {
        UIWindow* window = MainGameUIMgr::Instance()->FindUI(Consts::UI::FinishUI);
        return window && window->Actived() ? window->GetSceneObject().GetComponent<FinishUI>() : nullptr;
    }

    // The leader is put a few units before the finish line and crosses it, then reaches the bonus row; or a
    // tree is put in its way and the crowd is gone (the snow banks hold skiers, they never take them).
    void EndTheRun(bool win)
    {
        PlayerController* player = PlayerController::Instance();
        ASSERT_EQ(player->GetAvatarCount(), 1);
        Snow::Transform& leader = player->Avatars().front()->GetTransform();
        const Snow::Vector3 at = leader.Position();
        if (win)
        {
            leader.SetPosition(Snow::Vector3(0.0f, at.y, Mgr().FinishLinePosZ() - 3.0f));
        }
        else
        {
            Snow::SceneObject* tree = Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->GetObject(
                std::string(Consts::Resource::TreeRoot));
            ASSERT_NE(tree, nullptr);
            tree->GetTransform().SetPosition(at + Snow::Vector3(0.0f, 0.0f, 3.0f));
        }
    }
};

TEST_P(FinishScreenDrawn, ShowsItsPanelWithItsButtonOverTheDimmedSlope)
{
    const bool win = GetParam().win;
    StartPlay();
    EndTheRun(win);
    ASSERT_TRUE(RunUntil([this] { return Finish() != nullptr; }, 8.0f)) << "no finish screen";
    FinishUI* finish = Finish();
    Snow::SceneObject* panel = win ? finish->m_win : finish->m_loseWin;
    Snow::SceneObject* other = win ? finish->m_loseWin : finish->m_win;
    Snow::Button* button = win ? finish->m_clickContinue : finish->m_loseTryAgain;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(button, nullptr);
    // The panel slides in and then offers its button (after the reward has been counted up, on a win).
    ASSERT_TRUE(RunUntil([&] { return button->GetSceneObject().ActiveInHierarchy(); }, 3.0f));
    if (win)
    {
        ASSERT_TRUE(RunUntil([&] { return finish->CurrentValue() == finish->TargetCoin(); }, 3.0f));
    }
    RunSeconds(0.2f);

    const Picture frame = Frame();
    const Picture scene = SceneOnly();
    frame.MaybeSave(std::string("finish_") + GetParam().name);
    const Snow::Rect screen = ScreenArea();
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FALSE(other->ActiveInHierarchy()) << "both panels are up";
    EXPECT_FALSE(Mgr().m_hud->m_scoreTxt->GetSceneObject().ActiveInHierarchy())
        << "the run's score shows behind the finish panel";

    // The panel stands in the middle of the screen.
    const Snow::Rect rect = ScreenRect(*panel);
    EXPECT_TRUE(Inside(rect, screen));
    EXPECT_NEAR(rect.x + rect.width * 0.5f, screen.width * 0.5f, screen.width * 0.05f);
    EXPECT_NEAR(rect.y + rect.height * 0.5f, screen.height * 0.5f, screen.height * 0.15f);

    // The slope around the panel is dimmed, and the panel stands out bright from it.
    const Snow::Rect below{0.0f, 0.0f, screen.width, std::max(rect.y - 10.0f, 10.0f)};
    const float dimmed = frame.MeanBrightness(below);
    EXPECT_LT(dimmed, scene.MeanBrightness(below) - 30.0f) << "the slope is not dimmed";
    EXPECT_GT(frame.MeanBrightness(Inset(rect, 0.2f)), dimmed + 40.0f) << "the panel is not drawn";

    // Its button is drawn in the button's colour, inside the panel.
    Snow::Image* face = button->GetSceneObject().GetComponent<Snow::Image>();
    ASSERT_NE(face, nullptr);
    const Snow::Rect buttonRect = ScreenRect(button->GetSceneObject());
    EXPECT_TRUE(Inside(buttonRect, rect));
    EXPECT_GT(frame.ShareNear(ColourOf(face->GetColor()), Inset(buttonRect, 0.1f), 90), 0.3f)
        << "the button is not drawn in its colour";

    // A win shows the counted reward in the colour of its text, and lights the stars the run earned in
    // gold over the panel, the others dim.
    if (win)
    {
        EXPECT_EQ(finish->Stars(), Mgr().Stars());
        EXPECT_GE(finish->Stars(), 1);
        for (size_t i = 0; i < finish->m_stars.size(); ++i)
        {
            ASSERT_NE(finish->m_stars[i], nullptr);
            const Snow::Rect star = Inset(ScreenRect(finish->m_stars[i]->GetSceneObject()), 0.3f);
            const float gold = frame.ShareNear(ColourOf(finish->m_starLit), star, 60);
            if (static_cast<int>(i) < finish->Stars())
                EXPECT_GT(gold, 0.3f) << "star " << i << " was earned but is not lit";
            else
                EXPECT_LT(gold, 0.05f) << "star " << i << " was not earned but is lit";
        }
        ASSERT_NE(finish->m_coinTxt, nullptr);
        EXPECT_EQ(finish->m_coinTxt->GetText(), std::to_string(finish->TargetCoin()));
        EXPECT_GT(frame.ShareNear(ColourOf(finish->m_coinTxt->GetColor()),
                                  ScreenRect(finish->m_coinTxt->GetSceneObject()), 90),
                  0.03f)
            << "the reward is not drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, FinishScreenDrawn,
                         ::testing::Values(FinishCase{"win", true}, FinishCase{"loss", false}),
                         [](const ::testing::TestParamInfo<FinishCase>& info)
                         { return std::string(info.param.name); });

}  // namespace
}  // namespace SnowTest
