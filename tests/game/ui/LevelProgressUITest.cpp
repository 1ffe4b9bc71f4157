#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/data/ColorMgr.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/LevelProgressUI.h"
#include "tests/game/ui/ScreensFixture.h"

namespace
{
using SnowTest::IsShown;

class LevelProgressUITest : public SnowTest::ScreensTest
{
protected:
    LevelProgressUI& Bar()
    {
        LevelProgressUI& bar = Make<LevelProgressUI>("UI/LevelProgressUI");
        bar.Init(4, 5);
        return bar;
    }
    static float MarkerX(const LevelProgressUI& bar) { return bar.m_progressIconRoot->LocalPosition().x; }
    static float RootY(const LevelProgressUI& bar) { return bar.m_root->LocalPosition().y; }
};

TEST_F(LevelProgressUITest, TheMarkerShowsOnlyStrictlyBetweenTheBounds)
{
    struct Case
    {
        float amount;
        bool shown;
        const char* text;
    };
    // The text is left alone while the marker is hidden, so a hidden case keeps the text before it.
    const Case cases[] = {
        {0.0f, false, "0%"},   {0.05f, false, "0%"}, {0.051f, true, "5%"}, {0.5f, true, "50%"},
        {0.999f, true, "99%"}, {1.0f, false, "99%"}, {0.25f, true, "25%"},
    };
    LevelProgressUI& bar = Bar();
    bar.PlayAnim();
    bar.m_progressTxt->SetText("0%");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        bar.UpdateProgress(c.amount);
        EXPECT_FLOAT_EQ(bar.m_progressBar->FillAmount(), c.amount);
        EXPECT_EQ(IsShown(bar.m_progressIconRoot), c.shown);
        EXPECT_EQ(bar.m_progressTxt->GetText(), c.text);
        if (c.shown)
        {
            EXPECT_FLOAT_EQ(MarkerX(bar), 300.0f * c.amount - 140.0f);
        }
    }
    bar.UpdateProgress(0.5f);
    EXPECT_FLOAT_EQ(MarkerX(bar), 10.0f);
}

TEST_F(LevelProgressUITest, InitWearsTheStoredThemeAndStartsHidden)
{
    ColorMgr* colors = GetScene().CreateObject("ColorMgr")->AddComponent<ColorMgr>();
    const Snow::Color bars[] = {Snow::Color::FromBytes(10, 20, 30), Snow::Color::FromBytes(200, 100, 50)};
    const Snow::Color directors[] = {Snow::Color::FromBytes(1, 2, 3), Snow::Color::FromBytes(90, 60, 30)};
    for (int i = 0; i < 2; ++i)
    {
        colors->TreeColors.push_back(Snow::Color::White());
        colors->TreeShadowColors.push_back(Snow::Color::White());
        colors->ProgressBarColor.push_back(bars[i]);
        colors->ProgressDirectorColor.push_back(directors[i]);
    }
    Quarn::Singleton<PlayerDataMgr>::Instance()->GetMapData().ColorIdx = 1;

    LevelProgressUI& bar = Bar();
    ASSERT_FALSE(bar.m_changeColorImgs.empty());
    ASSERT_FALSE(bar.m_changeDirectorColorImgs.empty());
    for (const Snow::Image* img : bar.m_changeColorImgs) EXPECT_EQ(img->GetColor(), bars[1]);
    for (const Snow::Image* img : bar.m_changeDirectorColorImgs) EXPECT_EQ(img->GetColor(), directors[1]);
    EXPECT_EQ(bar.m_previousLevelTxt->GetText(), "4");
    EXPECT_EQ(bar.m_nextLevelTxt->GetText(), "5");
    EXPECT_FLOAT_EQ(bar.m_progressBar->FillAmount(), 0.0f);
    EXPECT_FALSE(bar.m_progressIconRoot->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(bar.m_nextLevelReachImg->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(IsShown(bar.m_root));
}

TEST_F(LevelProgressUITest, TheFinishFillsTheBarAndLightsTheNextBadge)
{
    LevelProgressUI& bar = Bar();
    bar.PlayAnim();
    bar.UpdateProgress(0.7f);
    bar.UpdateProgress(1.0f);
    bar.VisibleGotImg(true);
    EXPECT_FLOAT_EQ(bar.m_progressBar->FillAmount(), 1.0f);
    EXPECT_FALSE(IsShown(bar.m_progressIconRoot));
    EXPECT_TRUE(IsShown(bar.m_nextLevelReachImg));
    EXPECT_EQ(bar.m_nextLevelTxt->GetColor(), Snow::Color::White());
}

TEST_F(LevelProgressUITest, ASecondDropRestartsFromAboveTheRestingPlace)
{
    LevelProgressUI& bar = Bar();
    const float rest = bar.m_initBarPos->LocalPosition().y;
    bar.PlayAnim();
    EXPECT_TRUE(IsShown(bar.m_root));
    EXPECT_FLOAT_EQ(RootY(bar), rest + 500.0f);
    RunSeconds(0.3f);
    EXPECT_LT(RootY(bar), rest + 500.0f);
    bar.PlayAnim();
    EXPECT_FLOAT_EQ(RootY(bar), rest + 500.0f);
    RunSeconds(0.7f);
    EXPECT_NEAR(RootY(bar), rest, 1e-3f);
    EXPECT_EQ(TweensOn(bar.m_root), 0);
}

}  // namespace
