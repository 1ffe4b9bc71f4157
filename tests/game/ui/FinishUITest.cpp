#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/FinishUI.h"
#include "tests/game/ui/ScreensFixture.h"

namespace
{
using SnowTest::IsShown;

class FinishUITest : public SnowTest::ScreensTest
{
protected:
    FinishUI& Screen() { return Make<FinishUI>("UI/FinishUI"); }
    PlayerDataMgr& Data() { return *Quarn::Singleton<PlayerDataMgr>::Instance(); }
    static float PanelX(Snow::SceneObject* panel) { return panel->GetTransform().LocalPosition().x; }
};

// The level banked the reward while it earned it; the button only moves on, so nothing is counted twice.
TEST_F(FinishUITest, ContinueDuringTheCountUpBanksNothingMore)
{
    Data().SetCoin(1500);
    FinishUI& ui = Screen();
    ui.Init(1200, true);
    RunSeconds(0.6f + 0.3f);
    ASSERT_TRUE(IsShown(ui.m_clickContinue)) << "continue is offered as soon as the panel is in";
    EXPECT_GT(ui.CurrentValue(), 0);
    EXPECT_LT(ui.CurrentValue(), 1200);

    ui.m_clickContinue->Press();
    EXPECT_EQ(Data().Coin(), 1500);
}

TEST_F(FinishUITest, AWinSlidesInFadesTheCoinsAndCountsUp)
{
    FinishUI& ui = Screen();
    ui.Init(850, true);
    EXPECT_FLOAT_EQ(PanelX(ui.m_win), -1000.0f);
    EXPECT_FLOAT_EQ(ui.m_coinGroup->Alpha(), 0.0f);
    EXPECT_FALSE(IsShown(ui.m_victoryEffect));
    RunSeconds(0.65f);
    EXPECT_NEAR(PanelX(ui.m_win), 0.0f, 1e-3f);
    EXPECT_NEAR(ui.m_coinGroup->Alpha(), 1.0f, 1e-3f);
    EXPECT_TRUE(IsShown(ui.m_victoryEffect));
    RunSeconds(1.1f);
    EXPECT_EQ(ui.CurrentValue(), 850);
    EXPECT_EQ(ui.m_coinTxt->GetText(), "850");
}

TEST_F(FinishUITest, ALostRunNeverShowsTheCoinsAndBanksNothing)
{
    Data().SetCoin(40);
    FinishUI& ui = Screen();
    // Opened for a win first, then at once for a loss: nothing of the win may play out.
    ui.Init(900, true);
    RunFrames(3);
    ui.Init(0, false);
    for (int i = 0; i < 12; ++i)
    {
        RunSeconds(0.2f);
        EXPECT_FLOAT_EQ(ui.m_coinGroup->Alpha(), 0.0f);
        EXPECT_FALSE(IsShown(ui.m_win));
        EXPECT_FALSE(IsShown(ui.m_clickContinue));
        EXPECT_FALSE(IsShown(ui.m_victoryEffect));
    }
    EXPECT_EQ(ui.CurrentValue(), 0);
    ASSERT_TRUE(IsShown(ui.m_loseTryAgain));
    ui.m_loseTryAgain->Press();
    EXPECT_EQ(Data().Coin(), 40);
}

TEST_F(FinishUITest, ReopeningRestartsTheChosenPanelWithEverythingElseHidden)
{
    struct Case
    {
        bool first;
        bool second;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}})
    {
        SCOPED_TRACE(std::string(c.first ? "win" : "loss") + " then " + (c.second ? "win" : "loss"));
        FinishUI& ui = Screen();
        ui.Init(c.first ? 500 : 0, c.first);
        RunSeconds(1.0f);
        ui.Init(c.second ? 700 : 0, c.second);
        Snow::SceneObject* chosen = c.second ? ui.m_win : ui.m_loseWin;
        Snow::SceneObject* other = c.second ? ui.m_loseWin : ui.m_win;
        EXPECT_FLOAT_EQ(PanelX(chosen), -1000.0f);
        EXPECT_TRUE(IsShown(chosen));
        EXPECT_FALSE(IsShown(other));
        EXPECT_FALSE(IsShown(ui.m_clickContinue));
        EXPECT_FALSE(IsShown(ui.m_loseTryAgain));
        EXPECT_FALSE(IsShown(ui.m_victoryEffect));
        EXPECT_EQ(ui.CurrentValue(), 0);
        RunSeconds(2.0f);
        EXPECT_EQ(IsShown(ui.m_clickContinue), c.second);
        EXPECT_EQ(IsShown(ui.m_loseTryAgain), !c.second);
        EXPECT_EQ(IsShown(ui.m_victoryEffect), c.second);
        EXPECT_EQ(ui.CurrentValue(), c.second ? 700 : 0);
    }
}

TEST_F(FinishUITest, ANothingRewardStillCelebratesAndOffersContinue)
{
    FinishUI& ui = Screen();
    ui.Init(0, true);
    RunSeconds(1.8f);
    EXPECT_TRUE(IsShown(ui.m_win));
    EXPECT_TRUE(IsShown(ui.m_victoryEffect));
    EXPECT_TRUE(IsShown(ui.m_clickContinue));
    EXPECT_EQ(ui.m_coinTxt->GetText(), "0");
}

}  // namespace
