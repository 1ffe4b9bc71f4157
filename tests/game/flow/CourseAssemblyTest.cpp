#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/content/ObjectTemplates.h"
#include "game/course/MainMapObj.h"
#include "game/course/PatternEditorData.h"
#include "game/crowd/MainCamera.h"
#include "game/data/ColorMgr.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/LevelReport.h"
#include "game/flow/LoadingTransitionMgr.h"
#include "game/flow/MainGameMgr.h"
#include "tests/game/flow/GameSceneFixture.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

using Snow::PlayerPrefs;

class CourseAssemblyTest : public SnowTest::GameSceneTest
{
protected:
    ~CourseAssemblyTest() override { Snow::Screen::SetSize(1080, 1920); }

    PlayerDataMgr& Data() { return *Quarn::Singleton<PlayerDataMgr>::Instance(); }
    // Without them a level whose own pattern fails has nothing to fall back on.
    void RemoveStretches()
    {
        for (int idx = 11; idx <= 28; ++idx)
            std::filesystem::remove(m_assets.Dir() / "MapPattern" / fmt::format("Pattern{0}.json", idx));
    }
    float RootZ(size_t i) { return Mgr().PatternRoots().at(i)->GetTransform().Position().z; }
    std::vector<std::string> Expected(const std::vector<int>& idxs)
    {
        std::vector<std::string> names;
        for (int idx : idxs) names.push_back(fmt::format("Pattern{0}", idx));
        names.push_back("FinalRewardRoot");
        return names;
    }
};

TEST_F(CourseAssemblyTest, LevelsUpToTenAreTheirOwnPatternWithTheFinishAndBonusRowBehindIt)
{
    MainGameMgr& mgr = StartGame(7);
    EXPECT_EQ(RootNames(), Expected({7}));
    EXPECT_EQ(LevelReport::CoursePatterns(), std::vector<int>{7});
    const float start = mgr.m_patternInitPos->Position().z;
    EXPECT_FLOAT_EQ(RootZ(0), start);
    EXPECT_EQ(mgr.PatternRoots()[0]->GetTransform().GetParent(), &mgr.m_mainMapRoot->GetTransform());
    const float end = start + kFixedLength;
    EXPECT_GE(mgr.FinishLinePosZ() - end, 8.0f);
    EXPECT_LE(mgr.FinishLinePosZ() - end, 11.0f);
    EXPECT_NEAR(RootZ(1) - mgr.FinishLinePosZ(), 15.0f, 1e-4f);
    EXPECT_TRUE(Data().GetMapData().PatternIdxs.empty());
}

TEST_F(CourseAssemblyTest, AboveLevelTenNineDrawnPatternsAreStoredAndBuiltUntilTheCourseReaches500)
{
    MainGameMgr& mgr = StartGame(12);
    const std::vector<int> idxs = Data().GetMapData().PatternIdxs;
    ASSERT_EQ(idxs.size(), 9u);
    EXPECT_EQ(LevelReport::CoursePatterns(), idxs);
    for (int idx : idxs)
    {
        EXPECT_GE(idx, 11);
        EXPECT_LE(idx, 28);
    }
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY"), Data().GetMapData().ToJson());

    // 80-unit stretches with gaps of 3 to 6 pass z 500 with the sixth, whatever the gaps.
    EXPECT_EQ(RootNames(), Expected({idxs.begin(), idxs.begin() + 6}));
    for (size_t i = 1; i < 6; ++i)
    {
        const float gap = RootZ(i) - RootZ(i - 1) - kStretchLength;
        EXPECT_GE(gap, 3.0f);
        EXPECT_LE(gap, 6.0f);
    }
    EXPECT_GE(mgr.FinishLinePosZ(), 505.0f);
}

TEST_F(CourseAssemblyTest, AFailedCourseSurvivesARestartAndAWinDrawsANewOne)
{
    const std::filesystem::path dataDir = m_assets.Dir() / "data";
    PlayerPrefs::Open(dataDir);
    MainGameMgr* mgr = &StartGame(12);
    const std::vector<int> idxs = Data().GetMapData().PatternIdxs;
    const std::vector<std::string> built = RootNames();
    mgr->OnStartUITap();
    mgr->ChangeState(GameState::Failed);

    // A new run of the program: the store is read from disk again, and the player data and the pools
    // start empty.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dataDir);
    Quarn::Singleton<PlayerDataMgr>::Remove();
    Quarn::Singleton<Quarn::Pool::PoolManager>::Remove();
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
    RunFrames(1);
    mgr = &Mgr();
    EXPECT_EQ(Data().GetMapData().PatternIdxs, idxs);
    EXPECT_EQ(RootNames(), built);

    mgr->OnStartUITap();
    mgr->OnFinishLine();
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_MAP_DATA_KEY").rfind(R"({"PatternIdxs":[],)", 0), 0u);
    mgr->OnContinueNextLevel();
    RunFrames(1);
    EXPECT_EQ(Data().MapLevel(), 13);
    EXPECT_EQ(Data().GetMapData().PatternIdxs.size(), 9u);
    EXPECT_NE(Data().GetMapData().PatternIdxs, idxs);
    PlayerPrefs::Close();
}

TEST_F(CourseAssemblyTest, DebugModeBuildsTheGivenPatternsInARow)
{
    LoadGame(1);
    Mgr().m_isDebug = true;
    Mgr().m_debugPatternIdx = {3, 3};
    RunFrames(1);
    EXPECT_EQ(RootNames(), Expected({3, 3}));
    const float gap = RootZ(1) - RootZ(0) - kFixedLength;
    EXPECT_GE(gap, 3.0f);
    EXPECT_LE(gap, 6.0f);
    EXPECT_TRUE(Mgr().m_debugTimeTxt->GetSceneObject().ActiveSelf());
    Mgr().OnStartUITap();
    RunSeconds(0.5f);
    EXPECT_NEAR(Mgr().GameTime(), 0.5f, 0.02f);
}

TEST_F(CourseAssemblyTest, MissingPatternsAreSkippedAndTheFinishFallsBackToTheStart)
{
    std::filesystem::remove(m_assets.Dir() / "MapPattern" / "Pattern4.json");
    RemoveStretches();
    MainGameMgr& mgr = StartGame(4);
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error, "no this pattern idx = 4 can load"));
    EXPECT_EQ(RootNames(), Expected({}));
    EXPECT_NEAR(mgr.FinishLinePosZ(), mgr.m_patternInitPos->Position().z + 5.0f, 1e-4f);
}

TEST_F(CourseAssemblyTest, APatternWithoutAnEndIsLeftOutAndItsObjectsGoBack)
{
    m_assets.WritePattern(5, PatternEditorData::WriteList({SnowTest::Unit("TreeRoot", {3, 0, 10}),
                                                           SnowTest::Unit("Animal", {-3, 0, 30})}));
    RemoveStretches();
    StartGame(5);
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error,
                          "[MainGameMgr] - Pattern 5 has no \"EndPos\" and was left out of the course."));
    EXPECT_EQ(RootNames(), Expected({}));
    EXPECT_TRUE(Mgr().Animals().empty());
    auto& pools = *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance();
    for (const char* pool : {"TreeRoot", "Animal"})
        for (const auto& obj : pools.GetAllObjs(pool)) EXPECT_FALSE(obj->ActiveSelf()) << pool;
}

TEST_F(CourseAssemblyTest, TheNavigationMeshIsBuiltOnlyForCoursesWithAnimals)
{
    StartGame(1);
    EXPECT_FALSE(Mgr().m_mainMapRoot->HasBuild());

    m_assets.WritePattern(2, PatternEditorData::WriteList({SnowTest::Unit("Animal", {2, 0, 40}),
                                                           SnowTest::Unit("EndPos", {0, 0, 100})}));
    StartGame(2);
    EXPECT_EQ(Mgr().Animals().size(), 1u);
    EXPECT_TRUE(Mgr().m_mainMapRoot->HasBuild());
}

TEST_F(CourseAssemblyTest, RandomPatternsFallInFourBandsOfDifficultyKinderBelowLevel21AndHarderFromLevel31)
{
    struct Case
    {
        int level;
        double bands[4];
    };
    const Case cases[] = {
        {11, {4.0 / 8, 2.0 / 8, 2.0 / 8, 0.0}},
        {20, {4.0 / 8, 2.0 / 8, 2.0 / 8, 0.0}},
        {21, {3.0 / 8, 2.0 / 8, 2.0 / 8, 1.0 / 8}},
        {30, {3.0 / 8, 2.0 / 8, 2.0 / 8, 1.0 / 8}},
        {31, {2.0 / 8, 2.0 / 8, 2.0 / 8, 2.0 / 8}},
        {41, {1.0 / 8, 2.0 / 8, 2.0 / 8, 3.0 / 8}},
        {51, {0.0, 2.0 / 8, 2.0 / 8, 4.0 / 8}},
        {200, {0.0, 2.0 / 8, 2.0 / 8, 4.0 / 8}},
    };
    const int bandSizes[4] = {5, 5, 5, 3};
    MainGameMgr& mgr = StartGame(1);
    for (const Case& c : cases)
    {
        Quarn::Singleton<PlayerDataMgr>::Instance()->SetMapLevel(c.level);
        std::map<int, int> bands;
        std::map<int, int> seen;
        const int draws = 16000;
        for (int i = 0; i < draws; ++i)
        {
            const int idx = mgr.GetRandomPatternIdx();
            ASSERT_GE(idx, 11);
            ASSERT_LE(idx, 28);
            ++seen[idx];
            ++bands[idx <= 15 ? 0 : idx <= 20 ? 1 : idx <= 25 ? 2 : 3];
        }
        size_t reachable = 0;
        for (int b = 0; b < 4; ++b)
        {
            EXPECT_NEAR(bands[b] / double(draws), c.bands[b], 0.02) << "level " << c.level << ", band " << b;
            reachable += c.bands[b] > 0.0 ? bandSizes[b] : 0;
        }
        EXPECT_EQ(seen.size(), reachable) << "every stretch of a band the level draws from comes up, level "
                                          << c.level;
    }
}

TEST_F(CourseAssemblyTest, TheLevelThemeColoursTheSharedTreeMaterial)
{
    struct Case
    {
        bool debug;
        int debugIdx;
        int storedIdx;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{false, 0, 2, 2}, {true, 99, 1, 0}, {false, 0, -1, 0}})
    {
        PlayerPrefs::SetString("PLAYER_MAP_DATA_KEY",
                               fmt::format(R"({{"PatternIdxs":[],"ColorIdx":{0}}})", c.storedIdx));
        Quarn::Singleton<PlayerDataMgr>::Remove();
        LoadGame(1);
        Mgr().m_isDebug = c.debug;
        Mgr().m_debugColorIdx = c.debugIdx;
        RunFrames(1);
        const ColorMgr& colors = *Mgr().m_colorMgr;
        EXPECT_EQ(SharedTreeMaterial()->GetColor("_Color"), colors.TreeColors[c.expected]) << c.storedIdx;
        EXPECT_EQ(SharedTreeMaterial()->GetColor("_SColor"), colors.TreeShadowColors[c.expected])
            << c.storedIdx;
        EXPECT_EQ(Mgr().m_treeRenderMat, SharedTreeMaterial());
    }
}

TEST_F(CourseAssemblyTest, TheViewKeepsTheWidthOfANineBySixteenScreenAndShowsBothBanksInside)
{
    struct Case
    {
        int width;
        int height;
        float size;
    };
    for (const Case& c :
         std::vector<Case>{{1080, 1920, 10.25f}, {1080, 2340, 10.25f * 2340 / 1920}, {540, 960, 10.25f}})
    {
        Snow::Screen::SetSize(c.width, c.height);
        StartGame(1);
        Snow::Camera* cam = MainCamera::Instance()->Camera();
        EXPECT_NEAR(cam->OrthographicSize(), c.size, 1e-3f) << c.height;
        EXPECT_NEAR(MainCamera::Instance()->InitCamSize(), c.size, 1e-3f);
        // The slope between the banks' faces, whatever the screen: the view of a 9:16 screen with size 9,
        // which the courses are laid out for; the view itself is wider by the banks on either side.
        const float half = 9.0f * 0.5625f;
        const float viewHalf = c.size * static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_GT(viewHalf, half + 0.5f) << c.height;
        const Snow::Vector3 left = Mgr().m_boundaryLeft->GetTransform().Position();
        const Snow::Vector3 right = Mgr().m_boundaryRight->GetTransform().Position();
        EXPECT_NEAR(std::abs(left.x - right.x), 2.0f * half, 1e-2f) << c.height;
        EXPECT_NEAR(left.x + right.x, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(left.y, 0.7f);
        EXPECT_FLOAT_EQ(right.z, -18.0f);
    }
}

}  // namespace
