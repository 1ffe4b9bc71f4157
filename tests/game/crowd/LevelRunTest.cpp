#include "engine/platform/Input.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/Singleton.h"
#include "game/base/Consts.h"
#include "game/content/GameContent.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "game/ui/UIWindow.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace SnowTest
{
namespace
{
/// The drag held for the whole run, in pixels right of the press point.
class LevelRunTest : public EngineTest, public ::testing::WithParamInterface<float>
{
};

// The whole game scene, played by a finger that presses in the middle and keeps a steady drag: the run
// ends at the bonus blocks or in a failure, without a crash or an error line.
TEST_P(LevelRunTest, ASteadyDragPlaysALevelToItsEnd)
{
    RegisterGameContent();
    // Level 1, whatever the tests before left in the player data.
    Quarn::Singleton<PlayerDataMgr>::Instance()->SetMapLevel(1);
    ASSERT_TRUE(GetScene().LoadSceneNow(Consts::Scene::MainGame));
    RunFrames(2);
    MainGameMgr* mgr = MainGameMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    ASSERT_EQ(mgr->State(), GameState::Init);

    mgr->OnStartUITap();
    const float mid = static_cast<float>(Snow::Screen::Width()) * 0.5f;
    Snow::Input::SetRawPointer({mid, 600.0f});
    Snow::Input::SetRawButton(0, true);
    RunFrames(1);
    Snow::Input::SetRawPointer({mid + GetParam(), 600.0f});

    int crowdMax = 0;
    int frames = 0;
    for (; frames < 60 * 90; ++frames)
    {
        RunFrames(1);
        crowdMax = std::max(crowdMax, PlayerController::Instance()->GetAvatarCount());
        if (mgr->State() == GameState::Failed || mgr->State() == GameState::BonusFinish)
            break;
    }
    Snow::Input::Reset();
    if (GetParam() == 0.0f)
    {
        EXPECT_LE(crowdMax, 2) << "level 1 run straight should meet only the skier waiting on the line";
    }
    EXPECT_TRUE(mgr->State() == GameState::Failed || mgr->State() == GameState::BonusFinish)
        << "still " << ToString(mgr->State()) << " after " << frames << " frames, crowd at most " << crowdMax;
    RunSeconds(2.0f);
    for (const auto& line : m_log.Lines()) EXPECT_LT(line.level, Snow::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Drags, LevelRunTest, ::testing::Values(0.0f, 40.0f, -100.0f));

class StartScreenPressTest : public EngineTest, public ::testing::WithParamInterface<float>
{
};

// As the start screen tells the player: hold and drag. The press on the screen starts the run at once,
// and the same press, never lifted, steers the crowd.
TEST_P(StartScreenPressTest, PressingOnTheStartScreenAndDraggingInTheSamePressMovesTheCrowd)
{
    const float drag = GetParam();
    RegisterGameContent();
    ASSERT_TRUE(GetScene().LoadSceneNow(Consts::Scene::MainGame));
    RunFrames(30);
    MainGameMgr* mgr = MainGameMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    ASSERT_EQ(mgr->State(), GameState::Init);
    PlayerController* player = PlayerController::Instance();
    const float startX = player->Avatars().front()->GetTransform().Position().x;

    const Snow::Vector2 press(0.5f * static_cast<float>(Snow::Screen::Width()),
                              0.4f * static_cast<float>(Snow::Screen::Height()));
    Snow::Input::SetRawPointer(press);
    Snow::Input::SetRawButton(0, true);
    RunFrames(1);
    EXPECT_EQ(mgr->State(), GameState::Play) << "the run starts on the press, not on its release";

    Snow::Input::SetRawPointer(press + Snow::Vector2(drag, 0.0f));
    RunFrames(30);
    EXPECT_FLOAT_EQ(player->LastInputValue(), -drag / player->ScreenHalfWidth());
    const float moved = player->Avatars().front()->GetTransform().Position().x - startX;
    // A drag to the left turns toward +x.
    EXPECT_GT(-moved * drag, 0.0f) << "moved " << moved;
    EXPECT_GT(std::abs(moved), 0.5f);
    Snow::Input::Reset();
}

INSTANTIATE_TEST_SUITE_P(Drags, StartScreenPressTest, ::testing::Values(-150.0f, 150.0f));

// The start screen shows through the fade that brings it in, after the logo and after every finish screen,
// and a player presses as soon as it shows: on the hint, the finger, anywhere. That press starts the run.
TEST_F(EngineTest, APressOnTheStartScreenAsItFadesInStartsTheRun)
{
    RegisterGameContent();
    Quarn::Singleton<PlayerDataMgr>::Instance()->SetMapLevel(1);
    ASSERT_TRUE(GetScene().LoadSceneNow("Startup"));
    for (const char* place : {"SafeArea/Hint", "SafeArea/Finger", "SafeArea/Track", "TapArea"})
    {
        SCOPED_TRACE(place);
        MainGameMgr* mgr = nullptr;
        for (int frame = 0; frame < 600 && !(mgr && mgr->State() == GameState::Init); ++frame)
        {
            RunFrames(1);
            mgr = MainGameMgr::Instance();
        }
        ASSERT_NE(mgr, nullptr);
        ASSERT_EQ(mgr->State(), GameState::Init);
        RunSeconds(0.25f);
        LoadingTransitionMgr* fade = LoadingTransitionMgr::Instance();
        ASSERT_TRUE(fade && fade->Covering()) << "the press must land while the fade runs";
        UIWindow* start = MainGameUIMgr::Instance()->FindUI(Consts::UI::StartUI);
        ASSERT_NE(start, nullptr);
        Snow::Transform* shown = start->GetTransform().Find(place);
        ASSERT_NE(shown, nullptr);
        Snow::RectTransform* rect = shown->GetSceneObject().GetComponent<Snow::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The finger slides: press where it is now, inside its picture.
        const Snow::Rect on = rect->WorldRect();
        Snow::Input::SetRawPointer({on.x + 0.5f * on.width, on.y + 0.5f * on.height});
        Snow::Input::SetRawButton(0, true);
        RunFrames(1);
        EXPECT_EQ(mgr->State(), GameState::Play);
        Snow::Input::Reset();

        // Lost at once; the finish screen's answer fades the next start screen in.
        mgr->ChangeState(GameState::Failed);
        RunSeconds(2.0f);
        mgr->OnContinueNextLevel();
        RunSeconds(0.3f);
    }
}

}  // namespace
}  // namespace SnowTest
