#include "engine/analytics/Analytics.h"
#include "engine/platform/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/events/Singleton.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/content/GameContent.h"
#include "game/data/PlayerDataMgr.h"
#include "game/flow/MainGameMgr.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

class AutoplayBotTest : public SnowTest::EngineTest
{
protected:
    AutoplayBotTest()
    {
        RegisterGameContent();
        Snow::PlayerPrefs::Close();
        m_analytics = &Snow::Analytics::UseMemoryBackend();
    }
    ~AutoplayBotTest() override
    {
        Snow::Analytics::Close();
        Snow::PlayerPrefs::Close();
    }

    Snow::MemoryAnalytics* m_analytics = nullptr;
};

// The whole first level through the pointer alone: the start tap, the steering drag and the continue tap.
TEST_F(AutoplayBotTest, PlaysTheFirstLevelThroughThePointer)
{
    AutoplayBot bot;
    int heldInPlay = 0;
    int framesInPlay = 0;
    GetEngine().SetInputDriver(
        [&]
        {
            bot.Drive();
            if (MainGameMgr* mgr = MainGameMgr::Instance(); mgr && mgr->State() == GameState::Play)
            {
                ++framesInPlay;
                heldInPlay += Snow::Input::GetMouseButton(0) ? 1 : 0;
            }
        });
    ASSERT_TRUE(GetScene().LoadSceneNow("MainGame"));

    PlayerDataMgr* data = Quarn::Singleton<PlayerDataMgr>::Instance();
    for (int frame = 0; frame < 4000 && m_analytics->Events().size() < 3; ++frame) RunFrames(1);

    ASSERT_EQ(m_analytics->Events().size(), 3u) << "started, finished, and the next level started";
    EXPECT_EQ(m_analytics->Events()[1].event, "game_finished");
    EXPECT_TRUE(m_analytics->Events()[1].won);
    EXPECT_EQ(data->MapLevel(), 2);
    EXPECT_GT(data->Coin(), 100) << "the reward was banked";
    EXPECT_EQ(bot.Taps(), 2);
    EXPECT_GT(framesInPlay, 600);
    EXPECT_GT(heldInPlay, framesInPlay * 9 / 10) << "the bot steers by holding the pointer down";
}

}  // namespace
