#include "game/crowd/Avatar.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"
#include "game/objects/FinalReward.h"
#include "game/objects/FinalRewardCreator.h"
#include "game/ui/FinishUI.h"
#include "tests/game/flow/GameSceneFixture.h"

namespace
{

class BonusRowEndTest : public SnowTest::GameSceneTest
{
};

// A crowd that steers round every bonus block must not ski on for ever: the level ends once all of it
// is past the last block, with the reward for the blocks it did hit.
TEST_F(BonusRowEndTest, ACrowdThatMissesEveryBlockStillEndsTheLevel)
{
    MainGameMgr& mgr = StartGame(3);
    mgr.OnStartUITap();
    mgr.OnFinishLine();
    ASSERT_EQ(mgr.State(), GameState::Finish);
    ASSERT_FALSE(mgr.m_finalRewardCreator->Rewards().empty());
    const float lastZ = mgr.m_finalRewardCreator->Rewards().back()->GetTransform().Position().z;

    Avatar* skier = PlayerController::Instance()->Avatars().front();
    // Past the row, but not yet far enough: the level goes on.
    skier->GetTransform().SetPosition(Snow::Vector3(4.6f, 0.0f, lastZ + 1.0f));
    RunFrames(2);
    EXPECT_EQ(mgr.State(), GameState::Finish);

    skier->GetTransform().SetPosition(Snow::Vector3(4.6f, 0.0f, lastZ + 30.0f));
    RunFrames(2);
    EXPECT_EQ(mgr.State(), GameState::BonusFinish);
    RunSeconds(1.6f);
    ASSERT_NE(FinishScreen(), nullptr);
    EXPECT_TRUE(FinishScreen()->Actived());
    EXPECT_EQ(FinishScreen()->TargetCoin(), 300) << "no block hit: 100 times the level completed";
}

}  // namespace
