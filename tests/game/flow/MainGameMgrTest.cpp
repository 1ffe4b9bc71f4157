#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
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
#include "game/objects/FinishLine.h"
#include "game/ui/FinishUI.h"
#include "game/ui/HUD.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/game/flow/GameSceneFixture.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <filesystem>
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
    bool ErrorSays(const std::string& part)
    {
        for (const auto& line : m_log.Lines())
            if (line.level == Snow::LogLevel::Error && line.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    FinishLine* Line()
    {
        for (const auto& obj :
             Quarn::Singleton<Quarn::Pool::PoolManager>::Instance()->GetAllObjs("FinishLine"))
            if (obj->ActiveSelf())
                return obj->GetComponent<FinishLine>();
        return nullptr;
    }
    // The run is started and its skier put just before the line, so it crosses it in the frames that follow.
    void CrossTheFinishLine(MainGameMgr& mgr)
    {
        mgr.OnStartUITap();
        Avatar* leader = Leader();
        ASSERT_NE(leader, nullptr);
        const Snow::Vector3 at = leader->GetTransform().Position();
        leader->GetTransform().SetPosition(Snow::Vector3(0.0f, at.y, mgr.FinishLinePosZ() - 2.0f));
        RunSeconds(0.5f);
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

// The finish card's stars, as the report reads them: a whole crowd that reaches the last bonus block earns
// three; the same run pressed against a bank earns one; a lost run none.
enum class StarsEnding
{
    Clean,
    AtTheBank,
    Lost,
};
struct StarsCase
{
    StarsEnding ending;
    int stars;
};
class StarsTest : public MainGameMgrTest, public ::testing::WithParamInterface<StarsCase>
{
};

TEST_P(StarsTest, CountTheCrowdKeptAndTheRowReachedAndABankHugEarnsOne)
{
    const StarsCase& c = GetParam();
    MainGameMgr& mgr = StartGame(5);
    mgr.OnStartUITap();
    Avatar* avatar = Leader();
    ASSERT_NE(avatar, nullptr);
    const float face = std::abs(mgr.m_boundaryLeft->GetTransform().Position().x);
    for (int i = 0; i < 30; ++i)
    {
        if (c.ending == StarsEnding::AtTheBank)
        {
            // Held where a bank holds a skier: a skier's radius inside its face.
            Snow::Vector3 p = avatar->GetTransform().Position();
            p.x = face - 0.25f;
            avatar->GetTransform().SetPosition(p);
        }
        RunFrames(1);
    }
    ASSERT_EQ(mgr.State(), GameState::Play);
    if (c.ending == StarsEnding::Lost)
    {
        PlayerController::Instance()->RemoveAvatar(avatar);
        ASSERT_EQ(mgr.State(), GameState::Failed);
    }
    else
    {
        mgr.OnFinishLine();
        FinalReward* last = mgr.m_finalRewardCreator->Rewards().back();
        mgr.AddFinalReward(last->Data().Reward);
        mgr.OnBonusFinish(avatar, last);
    }
    RunSeconds(1.6f);
    ASSERT_NE(FinishScreen(), nullptr);
    EXPECT_EQ(FinishScreen()->Stars(), c.stars);
    EXPECT_EQ(LevelReport::Stars(), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Endings, StarsTest,
                         ::testing::Values(StarsCase{StarsEnding::Clean, 3}, StarsCase{StarsEnding::AtTheBank, 1},
                                           StarsCase{StarsEnding::Lost, 0}));

// The player may close the game at any moment after the line: what the game has shown of the reward, the
// level's hundreds at the line and each block as it is taken, is already in the store.
TEST_F(MainGameMgrTest, QuittingAnywhereAfterTheLineLosesNoCoinShown)
{
    MainGameMgr& mgr = StartGame(7);
    Data().SetCoin(50);
    CrossTheFinishLine(mgr);
    ASSERT_EQ(mgr.State(), GameState::Finish);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_MAP_LEVEL_KEY", 0), 8);
    for (int frame = 0; frame < 1200 && !(FinishScreen() && FinishScreen()->Actived()); ++frame)
    {
        ASSERT_EQ(PlayerPrefs::GetInt("PLAYER_COIN_KEY", 0), 50 + 700 + mgr.AddReward()) << "frame " << frame;
        RunFrames(1);
    }
    FinishUI* screen = FinishScreen();
    ASSERT_TRUE(screen && screen->Actived());
    EXPECT_EQ(screen->TargetCoin(), 700 + mgr.AddReward());
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN_KEY", 0), 50 + screen->TargetCoin())
        << "banked before the button";
    screen->OnClickNext();
    RunFrames(1);
    EXPECT_EQ(Data().Coin(), 50 + screen->TargetCoin()) << "and not again by it";
    EXPECT_EQ(Data().MapLevel(), 8);
}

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
    // Each pool holds what it was made with, after the first level start and after the second.
    auto expectAsMade = [&]
    {
        int total = 0;
        for (const MainGameMgr::PoolSize& pool : MainGameMgr::Pools())
        {
            EXPECT_EQ(pools.GetAllObjs(std::string(pool.name)).size(), static_cast<size_t>(pool.size))
                << pool.name;
            total += pool.size;
        }
        EXPECT_EQ(LevelReport::PooledObjects(), total);
    };
    expectAsMade();

    m_log.Clear();
    mgr.OnStartUITap();
    mgr.ChangeState(GameState::Failed);
    RunSeconds(1.6f);
    mgr.OnContinueNextLevel();
    RunFrames(2);
    EXPECT_EQ(Count("game_started"), 2);
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Warning), 0);
    expectAsMade();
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

// A damaged pattern file must not lock the player out of its level: the level is played on the stretches of
// the levels above 10 instead, and crossing its line wins it.
struct DamagedPatternCase
{
    const char* what;
    const char* text;  // null: the file is gone
};
void PrintTo(const DamagedPatternCase& c, std::ostream* os)
{
    *os << c.what;
}
class DamagedPatternTest : public MainGameMgrTest, public ::testing::WithParamInterface<DamagedPatternCase>
{
};

TEST_P(DamagedPatternTest, MakesTheLevelOfStretchesThatCanBeWon)
{
    if (GetParam().text)
        m_assets.WritePattern(4, GetParam().text);
    else
        std::filesystem::remove(m_assets.Dir() / "MapPattern" / "Pattern4.json");
    MainGameMgr& mgr = StartGame(4);
    EXPECT_GT(mgr.BuiltPatterns(), 0);
    ASSERT_FALSE(mgr.CoursePatterns().empty());
    for (int idx : mgr.CoursePatterns())
    {
        EXPECT_GE(idx, 11);
        EXPECT_LE(idx, 28);
    }
    EXPECT_TRUE(
        ErrorSays("MapPattern/Pattern4.json\" could not be built; the course is made of stretches of "
                  "patterns 11 to 28 instead."));

    CrossTheFinishLine(mgr);
    EXPECT_EQ(mgr.State(), GameState::Finish);
    EXPECT_EQ(Data().MapLevel(), 5);
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->m_levelCompletedTxt->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Line()->m_levelCompletedTxt->Text(), "Level 4 Completed");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPatternTest,
    ::testing::Values(DamagedPatternCase{"not JSON", "[{\"UnitName\":"},
                      DamagedPatternCase{"missing", nullptr},
                      DamagedPatternCase{
                          "a coordinate that is text",
                          "[{\"UnitName\":\"TreeRoot\",\"Pos\":{\"x\":0.0,\"y\":0.0,\"z\":\"far\"}}]"},
                      DamagedPatternCase{"no end",
                                         "[{\"UnitName\":\"TreeRoot\",\"Pos\":{\"x\":3.0,\"y\":0.0,"
                                         "\"z\":10.0}}]"}),
    [](const auto& info)
    {
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST_F(MainGameMgrTest, ALevelWithNothingThatCanBeBuiltIsNeverWonAndShowsNoBanner)
{
    for (int idx : {4, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28})
        std::filesystem::remove(m_assets.Dir() / "MapPattern" / fmt::format("Pattern{0}.json", idx));
    MainGameMgr& mgr = StartGame(4);
    EXPECT_EQ(mgr.BuiltPatterns(), 0);
    CrossTheFinishLine(mgr);
    EXPECT_EQ(mgr.State(), GameState::Failed);
    EXPECT_EQ(Data().MapLevel(), 4);
    ASSERT_NE(Line(), nullptr);
    EXPECT_TRUE(Line()->IsTriggered());
    EXPECT_FALSE(Line()->m_levelCompletedTxt->GetSceneObject().ActiveSelf())
        << "\"Completed\" on a lost level";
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
