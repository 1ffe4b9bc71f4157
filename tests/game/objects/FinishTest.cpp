/*
 * Covers the end of a level: crossing the finish line, building the row of bonus blocks, raising
 * them one after another and running the crowd into them. Create fills a row from the pools with
 * the models hidden, DebutFinalRewards shows the blocks in turn, and an avatar touching a block in
 * the Finish state adds that block's bonus. Once the state has turned to BonusFinish, further
 * contacts pay nothing.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "game/data/PlayerDataMgr.h"
#include "game/objects/FinalReward.h"
#include "game/objects/FinishLine.h"
#include "tests/game/crowd/CrowdWorld.h"

namespace SnowTest
{
namespace
{
using FinishTest = CrowdWorld;

TEST_F(FinishTest, SeveralAvatarsCrossingTheLineFinishTheLevelOnce)
{
    StartPlay();
    AddCrowdAvatar({1.0f, 0.0f, -0.5f});
    AddCrowdAvatar({-1.0f, 0.0f, -1.0f});
    FinishLine* line =
        Pools().GetAllObjs(std::string(Consts::Resource::FinishLine))[0]->GetComponent<FinishLine>();
    line->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    // Read before the run, because crossing raises the stored level while the label still names
    // the one just completed.
    const int level = Quarn::Singleton<PlayerDataMgr>::Instance()->MapLevel();
    RunSeconds(1.0f);
    EXPECT_EQ(m_mgr->State(), GameState::Finish);
    EXPECT_TRUE(line->IsTriggered());
    EXPECT_EQ(line->m_levelCompletedTxt->Text(), "Level " + std::to_string(level) + " Completed");
    EXPECT_TRUE(line->m_levelCompletedTxt->GetSceneObject().ActiveSelf());
    for (Snow::SceneObject* fx : line->m_victoryEffects) EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_EQ(Quarn::Singleton<PlayerDataMgr>::Instance()->MapLevel(), level + 1) << "raised once";

    Pools().RecoverObject(&line->GetSceneObject());
    EXPECT_FALSE(line->IsTriggered());
    EXPECT_FALSE(line->m_levelCompletedTxt->GetSceneObject().ActiveSelf());
}

TEST_F(FinishTest, TheBonusRowGrowsInValueAndSizeAlongTheSlope)
{
    struct Case
    {
        int level;
        int base;
    };
    for (const Case c : {Case{1, 50}, Case{3, 50}, Case{9, 200}, Case{100, 2500}, Case{250, 2500}})
    {
        const int colorBefore = m_rewards->ColorIdx();
        m_rewards->Create(c.level);
        const std::vector<FinalReward*>& row = m_rewards->Rewards();
        const int n = static_cast<int>(row.size());
        ASSERT_GE(n, 9);
        ASSERT_LE(n, 14);
        float lastZ = -100.0f;
        for (int d = 0; d < n; ++d)
        {
            const FinalRewardData& data = row[static_cast<size_t>(d)]->Data();
            const bool last = d == n - 1;
            // For base 50 and nine blocks, the first eight pay 50, 150 and so on up to 750, and
            // the last pays 50 + 500 + 800 = 1350.
            EXPECT_EQ(data.Reward, last ? c.base + 500 + 100 * (n - 1) : c.base + 100 * d)
                << c.level << " " << d;
            // Integer halves make the sizes go in pairs: blocks 0 to 3 have 1.35, 4 and 5 have
            // 1.5, and from block 10 on the size stays at 1.95. The last block has 1 wherever it
            // falls.
            const float scale = last ? 1.0f : 1.2f + 0.15f * static_cast<float>(std::clamp(d / 2, 1, 5));
            EXPECT_FLOAT_EQ(data.Scale, scale);
            EXPECT_FALSE(row[static_cast<size_t>(d)]->m_modelRoot->GetSceneObject().ActiveSelf()) << "hidden";
            const Snow::Vector3 p = row[static_cast<size_t>(d)]->GetTransform().LocalPosition();
            if (d > 0)
            {
                EXPECT_GE(p.z - lastZ, 5.0f - 1e-4f);
                EXPECT_LE(p.z - lastZ, 11.0f + 1e-4f);
            }
            lastZ = p.z;
            if (last)
                EXPECT_FLOAT_EQ(p.x, 0.0f);
            else if (d % 2 == 0)
                EXPECT_GE(p.x, -1.0f);
            else
                EXPECT_LE(p.x, 1.0f);
        }
        // From index 2, a row of ten ends at (2 + 10) % 3 = 0.
        EXPECT_EQ(m_rewards->ColorIdx(), (colorBefore + n) % 3) << "colours carry on across rows";
        // Plain and last blocks are pooled under separate names, so both need recovering before
        // the next row is created.
        Pools().RecoverAllObjs(std::string(Consts::Resource::FinalReward));
        Pools().RecoverAllObjs(std::string(Consts::Resource::FinalLastReward));
    }
}

TEST_F(FinishTest, TheBlocksRiseOneEveryFifteenHundredthsOfASecond)
{
    m_rewards->Create(1);
    const std::vector<FinalReward*> row = m_rewards->Rewards();
    m_rewards->DebutFinalRewards();
    EXPECT_TRUE(row[0]->m_modelRoot->GetSceneObject().ActiveSelf()) << "the first at once";
    EXPECT_FALSE(row[1]->m_modelRoot->GetSceneObject().ActiveSelf());
    // Just past one interval of 0.15 s; the third block is due only at 0.30 s.
    RunSeconds(0.16f);
    EXPECT_TRUE(row[1]->m_modelRoot->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(row[2]->m_modelRoot->GetSceneObject().ActiveSelf());
    RunSeconds(0.15f * static_cast<float>(row.size()));
    EXPECT_TRUE(row.back()->m_modelRoot->GetSceneObject().ActiveSelf());
}

TEST_F(FinishTest, ADebutCutShortByTheNextLevelNeverShowsTheNewRow)
{
    m_rewards->Create(1);
    m_rewards->DebutFinalRewards();
    // Two blocks are up by now and the next is due at 0.30 s, so a debut left running would go on
    // into the new row.
    RunSeconds(0.2f);
    Pools().RecoverAllObjs(std::string(Consts::Resource::FinalReward));
    Pools().RecoverAllObjs(std::string(Consts::Resource::FinalLastReward));
    m_rewards->Create(2);
    // Fifteen intervals outlast the longest row, which has 14 blocks.
    RunSeconds(0.15f * 15.0f);
    for (const FinalReward* reward : m_rewards->Rewards())
        EXPECT_FALSE(reward->m_modelRoot->GetSceneObject().ActiveSelf()) << "shown before its finish line";
}

TEST_F(FinishTest, FiveAvatarsRunningIntoTheFirstBlockEndTheLevelOnIt)
{
    m_mgr->ChangeState(GameState::Finish);
    Snow::SceneObject* root = m_rewards->Create(1);
    root->GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    FinalReward* first = m_rewards->Rewards()[0];
    m_rewards->DebutFinalRewards();
    // Read after the root has moved; the block may stand off centre, and the crowd must line up
    // with it to hit it.
    const float x = first->GetTransform().Position().x;
    std::vector<Avatar*> crowd{LeaderAt({x, 0.0f, 0.0f})};
    // The 1.2 spacing lets the skiers arrive in different frames; two hits in one frame would show
    // up as a single step of 100.
    for (int i = 1; i < 5; ++i) crowd.push_back(AddCrowdAvatar({x, 0.0f, -1.2f * static_cast<float>(i)}));
    const int before = m_mgr->AddReward();

    // Each skier the block takes pops a "+50" from it.
    auto popupsUp = [first]
    {
        int up = 0;
        for (const Snow::TextMesh* popup : first->m_addPopups)
            if (popup->GetSceneObject().ActiveSelf())
            {
                EXPECT_EQ(popup->Text(), "+50");
                ++up;
            }
        return up;
    };
    ASSERT_FALSE(first->m_addPopups.empty());
    EXPECT_EQ(popupsUp(), 0);
    int lastBonus = before;
    std::vector<int> steps;
    std::vector<int> popups;
    for (int f = 0; f < 90; ++f)
    {
        // One frame at a time, so the popups are counted in the frame of the hit, before they
        // fade.
        RunFrames(1);
        if (m_mgr->AddReward() != lastBonus)
        {
            steps.push_back(m_mgr->AddReward() - lastBonus);
            popups.push_back(popupsUp());
            lastBonus = m_mgr->AddReward();
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{50, 50, 50, 50, 50}));
    for (size_t i = 0; i < popups.size(); ++i) EXPECT_GE(popups[i], 1) << "no \"+50\" for skier " << i;
    RunSeconds(1.0f);
    EXPECT_EQ(popupsUp(), 0) << "the popups rise, fade and go";
    EXPECT_EQ(m_mgr->State(), GameState::BonusFinish);
    EXPECT_NEAR(first->m_modelRoot->LocalPosition().y, -0.5f, 1e-5f) << "the block that ends the run drops";
    int usedUp = 0;
    for (Avatar* a : crowd) usedUp += a->GetSceneObject().ActiveSelf() ? 0 : 1;
    EXPECT_EQ(usedUp, 4) << "four used up, the fifth is the winner";
    EXPECT_TRUE(crowd.back()->GetSceneObject().ActiveSelf());

    // The late avatar joins the crowd and touches the block through a direct call, yet the bonus
    // stays at the 5 x 50 = 250 already earned.
    Avatar* late = AddRescue({x, 0.0f, 0.0f});
    m_ctrl->AddAvatars(late, false);
    first->OnTriggerEnter(*late->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    EXPECT_EQ(m_mgr->AddReward(), before + 250) << "after the bonus finish nothing counts";
}

TEST_F(FinishTest, APlayerColliderWithoutAnAvatarOnlyPunchesTheBlock)
{
    m_mgr->ChangeState(GameState::Finish);
    m_rewards->Create(1);
    FinalReward* block = m_rewards->Rewards()[0];
    block->Debut();
    Snow::SceneObject* stray = GetScene().CreateObject("Stray");
    // The tag makes the collider count as a player, so the block reacts, but with no avatar behind
    // it there is nothing to use up or pay for.
    stray->SetTag(Consts::Tag::Player);
    auto* box = stray->AddComponent<Snow::BoxCollider>();
    block->OnTriggerEnter(*box);
    EXPECT_TRUE(block->m_effect->ActiveSelf());
    EXPECT_EQ(m_mgr->AddReward(), 0);
    for (const Snow::TextMesh* popup : block->m_addPopups)
        EXPECT_FALSE(popup->GetSceneObject().ActiveSelf()) << "nothing taken, nothing popped";
    EXPECT_EQ(m_mgr->State(), GameState::Finish);
}

}  // namespace
}  // namespace SnowTest
