#include "tests/game/flow/GameSceneFixture.h"

#include "engine/store/PlayerPrefs.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "game/base/GameEnums.h"
#include "game/content/GameContent.h"
#include "game/flow/MainGameMgr.h"
#include "game/ui/FinishUI.h"
#include "game/ui/MainGameUIMgr.h"

namespace SnowTest
{

GameSceneTest::GameSceneTest()
{
    RegisterGameContent();
    Snow::PlayerPrefs::Close();
    // Each test runs a fresh engine, so the pools of an earlier test are gone with it.
    m_analytics = &Snow::Analytics::UseMemoryBackend();
    for (int i = 1; i <= 28; ++i)
        m_assets.WritePattern(i, TreeCourse(i <= 10 ? kFixedLength : kStretchLength));
}

GameSceneTest::~GameSceneTest()
{
    Snow::Analytics::Close();
    Snow::PlayerPrefs::Close();
}

void GameSceneTest::LoadGame(int level)
{
    Snow::PlayerPrefs::SetInt("PLAYER_MAP_LEVEL_KEY", level);
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));
}

MainGameMgr& GameSceneTest::StartGame(int level)
{
    LoadGame(level);
    RunFrames(1);
    return Mgr();
}

MainGameMgr& GameSceneTest::Mgr()
{
    MainGameMgr* mgr = MainGameMgr::Instance();
    EXPECT_NE(mgr, nullptr);
    return *mgr;
}

void GameSceneTest::HitTrees(int count)
{
    for (int i = 0; i < count; ++i)
        Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
            EventId(EGameEventTypes::ON_TRIGGER_TREE));
}

void GameSceneTest::LoseAnAvatar()
{
    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
        EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM));
}

FinishUI* GameSceneTest::FinishScreen()
{
    UIWindow* window = MainGameUIMgr::Instance()->FindUI("FinishUI");
    return window ? window->GetSceneObject().GetComponent<FinishUI>() : nullptr;
}

std::vector<std::string> GameSceneTest::RootNames()
{
    std::vector<std::string> names;
    for (const auto& root : Mgr().PatternRoots()) names.push_back(root ? root->GetName() : "(destroyed)");
    return names;
}

}  // namespace SnowTest
