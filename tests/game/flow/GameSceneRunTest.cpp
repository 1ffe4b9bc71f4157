#include "engine/analytics/Analytics.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/events/Singleton.h"
#include "game/content/GameContent.h"
#include "game/course/MapPattern.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/MainGameUIMgr.h"
#include "tests/support/EngineFixture.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// The game scene as the program runs it: the stored patterns, the store and analytics on files.
class GameSceneRunTest : public SnowTest::EngineTest
{
protected:
    GameSceneRunTest()
        : m_dataDir(std::filesystem::temp_directory_path() / ("snowcrowd-run-" + std::to_string(::getpid())))
    {
        RegisterGameContent();
        std::filesystem::remove_all(m_dataDir);
        Snow::PlayerPrefs::Open(m_dataDir);
        Snow::Analytics::Open(m_dataDir);
    }
    ~GameSceneRunTest() override
    {
        Snow::Analytics::Close();
        Snow::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }

    std::filesystem::path m_dataDir;
};

TEST_F(GameSceneRunTest, TheFirstLevelStartsWithItsCourseBuiltAndReported)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
    RunFrames(2);
    MainGameMgr* mgr = MainGameMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->State(), GameState::Init);
    ASSERT_EQ(mgr->PatternRoots().size(), 2u);
    Snow::SceneObject* course = mgr->PatternRoots()[0].Get();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->GetName(), "Pattern1");
    MapPattern* pattern = course->GetComponent<MapPattern>();
    ASSERT_NE(pattern, nullptr);
    ASSERT_NE(pattern->EndPos(), nullptr);
    EXPECT_GT(course->GetTransform().ChildCount(), 1);
    EXPECT_GT(mgr->FinishLinePosZ(), pattern->EndPos()->GetTransform().Position().z);
    EXPECT_EQ(mgr->PatternRoots()[1]->GetName(), "FinalRewardRoot");
    EXPECT_EQ(PlayerController::Instance()->GetAvatarCount(), 1);
    EXPECT_NE(MainGameUIMgr::Instance()->FindUI("StartUI"), nullptr);
    EXPECT_TRUE(MainGameUIMgr::Instance()->FindUI("StartUI")->Actived());
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), 0);

    Snow::Analytics::Close();
    std::ifstream in(m_dataDir / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(R"("event":"game_started","level":"1")"), std::string::npos) << text.str();
}

}  // namespace
