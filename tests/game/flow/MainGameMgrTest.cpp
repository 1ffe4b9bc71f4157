#include "engine/render/Material.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/crowd/Avatar.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/PlayerController.h"
#include "game/data/ColorMgr.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/LevelReport.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/MainGameMgr.h"
#include "game/objects/FinalReward.h"
#include "game/objects/FinalRewardCreator.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/game/flow/GameSceneFixture.h"

#include <climits>
#include <string>
#include <vector>

namespace
{

using Snow::PlayerPrefs;

class MainGameMgrTest : public SnowTest::GameSceneTest
{
protected:
    PlayerDataMgr& Data() { return *Quarn::Singleton<PlayerDataMgr>::Instance(); }
    Avatar* Leader()
    {
        PlayerController* player = PlayerController::Instance();
        EXPECT_TRUE(player && !player->Avatars().empty());
        return player && !player->Avatars().empty() ? player->Avatars().front() : nullptr;
    }
    int Count(const std::string& event)
    {
        int n = 0;
        for (const auto& e : Events()) n += e.event == event;
        return n;
    }
};

// Each case of these tables runs on a fresh engine: one game scene per process, as the program runs it.
struct SpeedCase
{
    int level;
    float speed;
};
class CrowdSpeedTest : public MainGameMgrTest, public ::testing::WithParamInterface<SpeedCase>
{
};

TEST_P(CrowdSpeedTest, RisesATenthPerLevelUpToTheCap)
{
    StartGame(GetParam().level);
    EXPECT_NEAR(PlayerController::Instance()->GetPlayerSpeed(), GetParam().speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Levels, CrowdSpeedTest,
                         ::testing::Values(SpeedCase{1, 13.0f}, SpeedCase{2, 13.1f}, SpeedCase{11, 14.0f},
                                           SpeedCase{21, 15.0f}, SpeedCase{40, 15.0f}));

TEST_F(MainGameMgrTest, ALevelStartShowsTheLevelAndReportsItOnce)
{
    MainGameMgr& mgr = StartGame(4);
    EXPECT_EQ(mgr.State(), GameState::Init);
    EXPECT_EQ(mgr.m_snowLevelTxt->GetText(), "Level 4");
    EXPECT_TRUE(mgr.m_hud->m_coinTxt->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(mgr.m_hud->m_scoreTxt->GetSceneObject().ActiveSelf());
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].event, "game_started");
    EXPECT_EQ(Events()[0].level, "4");
    EXPECT_EQ(PlayerController::Instance()->GetAvatarCount(), 1);
}

struct StreakCase
{
    const char* hits;  // T: a tree, L: an avatar leaves the crowd
    int score;
};
class StreakTest : public MainGameMgrTest, public ::testing::WithParamInterface<StreakCase>
{
};

TEST_P(StreakTest, TreesScoreTheStreakOnlyInPlay)
{
    MainGameMgr& mgr = StartGame();
    HitTrees(2);  // before the tap: nothing
    mgr.OnStartUITap();
    EXPECT_EQ(mgr.State(), GameState::Play);
    EXPECT_EQ(mgr.CurrentScore(), 0);
    for (const char* h = GetParam().hits; *h; ++h) *h == 'T' ? HitTrees(1) : LoseAnAvatar();
    EXPECT_EQ(mgr.CurrentScore(), GetParam().score);
    EXPECT_EQ(mgr.m_hud->m_scoreTxt->GetText(), std::to_string(GetParam().score));
    EXPECT_TRUE(mgr.m_hud->m_scoreTxt->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(mgr.m_hud->m_coinTxt->GetSceneObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Hits, StreakTest,
                         ::testing::Values(StreakCase{"TTT", 6}, StreakCase{"TTLT", 4},
                                           StreakCase{"TLTLT", 3}, StreakCase{"", 0}));

TEST_F(MainGameMgrTest, TheFinishLineRaisesTheLevelOnceAndASecondContactDoesNothing)
{
    MainGameMgr& mgr = StartGame(5);
    mgr.OnStartUITap();
    HitTrees(3);
    mgr.OnFinishLine();
    mgr.OnFinishLine();
    EXPECT_EQ(mgr.State(), GameState::Finish);
    EXPECT_EQ(Data().MapLevel(), 6);
    EXPECT_EQ(Data().MaxScore(), 6);
    ASSERT_EQ(Count("game_finished"), 1);
    const auto& finished = Events().back();
    EXPECT_TRUE(finished.won);
    EXPECT_EQ(finished.score, 6);
    EXPECT_EQ(finished.level, "5");

    // The bonus blocks rise 0.2 s later.
    FinalRewardCreator* rewards = mgr.m_finalRewardCreator;
    ASSERT_FALSE(rewards->Rewards().empty());
    RunSeconds(0.1f);
    EXPECT_FALSE(rewards->Rewards().front()->m_modelRoot->GetSceneObject().ActiveSelf());
    RunSeconds(0.2f);
    EXPECT_TRUE(rewards->Rewards().front()->m_modelRoot->GetSceneObject().ActiveSelf());
}

TEST_F(MainGameMgrTest, TheProgressBarFollowsTheLeaderOnlyInPlayAndFillsAtTheFinish)
{
    MainGameMgr& mgr = StartGame();
    UIWindow* window = MainGameUIMgr::Instance()->FindUI("LevelProgressUI");
    LevelProgressUI* bar = window ? window->GetSceneObject().GetComponent<LevelProgressUI>() : nullptr;
    ASSERT_NE(bar, nullptr);
    Snow::Transform* leader = MainCamera::Instance()->GetTarget();
    ASSERT_NE(leader, nullptr);
    leader->SetPosition(Snow::Vector3(0.0f, 0.0f, mgr.FinishLinePosZ() * 0.5f));
    RunFrames(1);
    EXPECT_FLOAT_EQ(bar->Progress(), 0.0f);

    mgr.OnStartUITap();
    RunSeconds(1.0f);
    const float z = leader->Position().z;
    ASSERT_GT(z, mgr.FinishLinePosZ() * 0.5f);
    // The bar may lag the leader by one frame of its run.
    EXPECT_NEAR(bar->Progress(), z / mgr.FinishLinePosZ(), 0.01f);

    mgr.OnFinishLine();
    EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);
    leader->SetPosition(Snow::Vector3(0.0f, 0.0f, 1.0f));
    RunFrames(2);
    EXPECT_FLOAT_EQ(bar->Progress(), 1.0f);
}

TEST_F(MainGameMgrTest, TheFinishLineOutsidePlayIsIgnored)
{
    MainGameMgr& mgr = StartGame(3);
    mgr.OnFinishLine();
    EXPECT_EQ(mgr.State(), GameState::Init);
    EXPECT_EQ(Data().MapLevel(), 3);
    EXPECT_EQ(Count("game_finished"), 0);
}

struct RewardCase
{
    int bonus;
    bool onBlock;  // false: an obstacle took the last avatar before any block
    int reward;
};
class RewardTest : public MainGameMgrTest, public ::testing::WithParamInterface<RewardCase>
{
};

TEST_P(RewardTest, IsTheBonusPlusAHundredPerLevelCompleted)
{
    const RewardCase& c = GetParam();
    MainGameMgr& mgr = StartGame(5);
    mgr.OnStartUITap();
    mgr.OnFinishLine();
    FinalReward* block = c.onBlock ? mgr.m_finalRewardCreator->Rewards().front() : nullptr;
    Avatar* avatar = Leader();
    ASSERT_NE(avatar, nullptr);
    mgr.OnBonusFinish(avatar, block);
    mgr.AddFinalReward(c.bonus);
    EXPECT_EQ(mgr.State(), GameState::BonusFinish);
    RunSeconds(1.4f);
    ASSERT_TRUE(FinishScreen() == nullptr || !FinishScreen()->Actived());
    RunSeconds(0.2f);
    FinishUI* screen = FinishScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Actived());
    EXPECT_EQ(screen->TargetCoin(), c.reward);
    EXPECT_TRUE(mgr.m_hud->m_coinTxt->GetSceneObject().ActiveSelf());
    if (block)
    {
        const Snow::Vector3 a = avatar->GetTransform().Position();
        const Snow::Vector3 b = block->GetTransform().Position();
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Finishes, RewardTest,
                         ::testing::Values(RewardCase{700, true, 1200}, RewardCase{0, false, 500}));

TEST_F(MainGameMgrTest, AWonLevelKeepsTheScoreIntoTheNext)
{
    MainGameMgr& mgr = StartGame();
    mgr.OnStartUITap();
    HitTrees(3);
    mgr.OnFinishLine();
    mgr.OnBonusFinish(Leader(), nullptr);
    RunSeconds(1.6f);
    FinishScreen()->OnClickNext();
    RunFrames(1);
    EXPECT_EQ(mgr.State(), GameState::Init);
    EXPECT_EQ(mgr.CurrentScore(), 6);
    EXPECT_EQ(Data().MapLevel(), 2);
    EXPECT_EQ(Data().Coin(), 100);
    EXPECT_EQ(Data().GetMapData().ColorIdx, 1);
    EXPECT_FALSE(FinishScreen()->Actived());
    EXPECT_EQ(Count("game_started"), 2);
    EXPECT_EQ(Events().back().level, "2");
    mgr.OnStartUITap();
    HitTrees(1);
    EXPECT_EQ(mgr.CurrentScore(), 7);
}

TEST_F(MainGameMgrTest, AFailedLevelReportsItsScoreThenClearsItAndReplaysTheLevel)
{
    MainGameMgr& mgr = StartGame(3);
    PlayerPrefs::SetInt("PLAYER_MAX_SCORE_KEY", 1);
    mgr.OnStartUITap();
    HitTrees(2);
    mgr.ChangeState(GameState::Failed);
    EXPECT_EQ(mgr.CurrentScore(), 0);
    ASSERT_EQ(Count("game_finished"), 1);
    EXPECT_FALSE(Events().back().won);
    EXPECT_EQ(Events().back().score, 3);
    EXPECT_EQ(Events().back().level, "3");
    EXPECT_EQ(Data().MapLevel(), 3);
    EXPECT_EQ(Data().MaxScore(), 1);

    RunSeconds(1.4f);
    EXPECT_TRUE(FinishScreen() == nullptr || !FinishScreen()->Actived());
    RunSeconds(0.2f);
    ASSERT_NE(FinishScreen(), nullptr);
    EXPECT_TRUE(FinishScreen()->Actived());
    EXPECT_EQ(FinishScreen()->TargetCoin(), 0);
    FinishScreen()->OnClickTryAgain();
    RunFrames(1);
    EXPECT_EQ(Count("game_started"), 2);
    EXPECT_EQ(Events().back().level, "3");
    EXPECT_EQ(Data().Coin(), 0);
    // The replay wears the next theme of the deck: the first one dealt in a run is theme 1.
    EXPECT_EQ(Data().GetMapData().ColorIdx, 1);
    EXPECT_EQ(mgr.m_treeRenderMat->GetColor("_Color"), mgr.m_colorMgr->TreeColors[1]);
}

TEST_F(MainGameMgrTest, PoolsAreMadeByTheFirstLevelStartOnly)
{
    MainGameMgr& mgr = StartGame();
    EXPECT_TRUE(MainGameMgr::PoolsMade());
    auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    const std::vector<std::pair<std::string, size_t>> sizes = {
        {"LandingEffect", 10}, {"Human", 30},          {"TreeRoot", 100}, {"SlopePlatform", 10},
        {"Animal", 5},         {"GrowthPlatform", 10}, {"FinishLine", 1}, {"HumanDisappearEffect", 10},
        {"FinalReward", 15},   {"FinalLastReward", 1},
    };
    for (const auto& [name, size] : sizes) EXPECT_EQ(pools.GetAllObjs(name).size(), size) << name;
    EXPECT_EQ(LevelReport::PooledObjects(), 192);

    m_log.Clear();
    mgr.OnStartUITap();
    mgr.ChangeState(GameState::Failed);
    RunSeconds(1.6f);
    mgr.OnContinueNextLevel();
    RunFrames(2);
    EXPECT_EQ(Count("game_started"), 2);
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Warning), 0);
    for (const auto& [name, size] : sizes) EXPECT_EQ(pools.GetAllObjs(name).size(), size) << name;
}

TEST_F(MainGameMgrTest, ContinuingRebuildsTheLevelBehindTheBlackFade)
{
    LoadGame(2);
    Mgr().m_isDebug = true;
    Mgr().m_debugPatternIdx = {2};
    RunFrames(1);
    MainGameMgr& mgr = Mgr();
    ASSERT_TRUE(mgr.m_loadingTransitionObj->GetSceneObject().ActiveSelf());
    mgr.OnStartUITap();
    mgr.ChangeState(GameState::Failed);
    RunSeconds(1.6f);
    const std::vector<std::string> before = RootNames();

    mgr.OnContinueNextLevel();
    EXPECT_FALSE(FinishScreen()->Actived());
    Snow::SceneObject* cover = mgr.m_loadingTransitionObj->m_uiRoot;
    EXPECT_TRUE(cover->ActiveSelf());
    RunSeconds(0.5f);
    EXPECT_EQ(mgr.State(), GameState::Failed);
    EXPECT_EQ(Count("game_started"), 1);
    RunSeconds(0.15f);
    EXPECT_EQ(mgr.State(), GameState::Init);
    EXPECT_EQ(Count("game_started"), 2);
    EXPECT_EQ(RootNames(), before);
    EXPECT_TRUE(cover->ActiveSelf());
    RunSeconds(0.65f);
    EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(MainGameMgrTest, OutsideDebugTheSceneOwnOverlayIsSwitchedOff)
{
    MainGameMgr& mgr = StartGame();
    EXPECT_FALSE(mgr.m_loadingTransitionObj->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(mgr.m_debugTimeTxt->GetSceneObject().ActiveSelf());
}

}  // namespace

namespace
{

TEST_F(MainGameMgrTest, CoinsNearTheirLimitAfterAWinStayThereInsteadOfTurningNegative)
{
    MainGameMgr& mgr = StartGame(5);
    Data().SetCoin(INT_MAX - 100);
    mgr.OnStartUITap();
    mgr.OnFinishLine();
    Avatar* avatar = Leader();
    ASSERT_NE(avatar, nullptr);
    mgr.OnBonusFinish(avatar, mgr.m_finalRewardCreator->Rewards().front());
    mgr.AddFinalReward(700);
    mgr.AddFinalReward(INT_MAX);
    RunSeconds(1.6f);
    FinishUI* screen = FinishScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->TargetCoin(), INT_MAX);
    screen->OnClickNext();
    EXPECT_EQ(Data().Coin(), INT_MAX);
}

TEST_F(MainGameMgrTest, ALevelWhoseCourseCouldNotBeBuiltIsNeverWon)
{
    m_assets.WritePattern(4, "[{\"UnitName\":\"TreeRoot\",\"Pos\":{\"x\":0.0,\"y\":0.0,\"z\":\"far\"}}]");
    MainGameMgr& mgr = StartGame(4);
    EXPECT_EQ(mgr.BuiltPatterns(), 0);
    mgr.OnStartUITap();
    mgr.OnFinishLine();
    EXPECT_EQ(mgr.State(), GameState::Failed);
    EXPECT_EQ(Data().MapLevel(), 4);
    RunSeconds(1.6f);
    ASSERT_NE(FinishScreen(), nullptr);
    EXPECT_EQ(FinishScreen()->TargetCoin(), 0);
    EXPECT_EQ(Data().Coin(), 0);
}

TEST_F(MainGameMgrTest, AStoredCourseOfUnknownPatternsIsDrawnAnew)
{
    PlayerPrefs::SetInt("PLAYER_MAP_LEVEL_KEY", 12);
    PlayerPrefs::SetString("PLAYER_MAP_DATA_KEY", "{\"PatternIdxs\":[3,999,-1],\"ColorIdx\":0}");
    MainGameMgr& mgr = StartGame(12);
    EXPECT_GT(mgr.BuiltPatterns(), 0);
    for (int idx : Data().GetMapData().PatternIdxs)
    {
        EXPECT_GE(idx, 11);
        EXPECT_LE(idx, 28);
    }
}

}  // namespace
