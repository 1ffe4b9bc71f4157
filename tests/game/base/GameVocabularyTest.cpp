#include "game/base/Consts.h"
#include "game/base/GameEnums.h"

#include <gtest/gtest.h>

TEST(GameVocabulary, EnumerationsNameTheAnimationStates)
{
    EXPECT_EQ(ToString(PlayerAnim::Idle), "Idle");
    EXPECT_EQ(ToString(PlayerAnim::Ski), "Ski");
    EXPECT_EQ(ToString(PlayerAnim::Win), "Win");
    EXPECT_EQ(ToString(AnimalAnimState::Run), "Run");
    EXPECT_EQ(ToString(AnimalAnimState::Hit), "Hit");
    EXPECT_EQ(ToString(static_cast<PlayerAnim>(7)), "");
}

TEST(GameVocabulary, ValuesThatTravelAreFixed)
{
    EXPECT_EQ(EventId(EGameEventTypes::ON_TRIGGER_TREE), 3);
    EXPECT_EQ(EventId(EGameEventTypes::ON_AVATAR_LEAVE_TEAM), 4);
    EXPECT_EQ(static_cast<int>(GameState::BonusFinish), 4);
    EXPECT_EQ(Consts::Resource::MapPattern, "MapPattern/Pattern{0}");
}
