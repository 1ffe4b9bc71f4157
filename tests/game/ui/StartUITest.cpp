#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/content/UiTemplates.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/HUD.h"
#include "game/ui/StartUI.h"
#include "tests/game/ui/ScreensFixture.h"

namespace
{

class StartUITest : public SnowTest::ScreensTest
{
};

TEST_F(StartUITest, RepeatedInitRestartsTheSlideWithoutStackingTweens)
{
    StartUI& ui = Make<StartUI>("UI/StartUI");
    const float from = ui.m_fingerInitPos->LocalPosition().x;
    const float to = ui.m_fingerTarget->LocalPosition().x;
    ASSERT_NE(from, to);

    ui.Init();
    RunSeconds(0.7f);
    // One call per level start: each one takes the finger back to its start and keeps a single slide.
    for (int level = 0; level < 3; ++level)
    {
        ui.Init();
        EXPECT_FLOAT_EQ(ui.m_finger->LocalPosition().x, from);
        RunFrames(5);
    }
    RunSeconds(2.0f - 5.0f / 60.0f);
    EXPECT_NEAR(ui.m_finger->LocalPosition().x, to, 1.0f) << "one slide of 2 s, not several fighting";
    RunSeconds(2.0f);
    EXPECT_NEAR(ui.m_finger->LocalPosition().x, from, 1.0f) << "and back again, endlessly";
    EXPECT_EQ(TweensOn(ui.m_finger), 1);
}

TEST_F(StartUITest, SwitchingTheScreenOffStopsTheFinger)
{
    StartUI& ui = Make<StartUI>("UI/StartUI");
    ui.Init();
    RunFrames(2);
    ui.GetSceneObject().SetActive(false);
    EXPECT_EQ(TweensOn(ui.m_finger), 0);
}

// Plain digits, no grouping; only coins past what the corner holds are shortened (see HUDTest).
TEST_F(StartUITest, TheHudWritesPlainDigits)
{
    PlayerDataMgr& data = *Quarn::Singleton<PlayerDataMgr>::Instance();
    HUD* hud = nullptr;
    {
        Snow::SceneObject* canvas = GetScene().CreateObject("Canvas");
        canvas->AddComponent<Snow::RectTransform>();
        hud = CreateHUD(GetScene(), canvas->GetTransform());
    }
    ASSERT_NE(hud, nullptr);
    const struct
    {
        int coins;
        int best;
        int score;
        const char* coinText;
        const char* bestText;
        const char* scoreText;
    } cases[] = {{0, 0, 0, "0", "0", "0"}, {9999, 1000, 999999, "9999", "1000", "999999"},
                 {1234567, 1000, 999999, "1.2M", "1000", "999999"}};
    for (const auto& c : cases)
    {
        data.SetCoin(c.coins);
        data.SetMaxScore(c.best);
        hud->UpdateUI();
        hud->UpdateScore(c.score);
        EXPECT_EQ(hud->m_coinTxt->GetText(), c.coinText);
        EXPECT_EQ(hud->m_highScoreTxt->GetText(), c.bestText);
        EXPECT_EQ(hud->m_scoreTxt->GetText(), c.scoreText);
    }
    hud->VisibleCoin(false);
    hud->VisibleHighScore(true);
    hud->VisibleScoreTxt(false);
    EXPECT_FALSE(SnowTest::IsShown(hud->m_coinTxt));
    EXPECT_TRUE(SnowTest::IsShown(hud->m_highScoreTxt));
    EXPECT_FALSE(SnowTest::IsShown(hud->m_scoreTxt));
}

}  // namespace
