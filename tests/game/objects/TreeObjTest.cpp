#include "engine/render/TextMesh.h"
#include "game/base/PayloadJson.h"
#include "game/objects/TreeObj.h"
#include "tests/game/crowd/CrowdWorld.h"

namespace SnowTest
{
namespace
{
using TreeObjTest = CrowdWorld;

TEST_F(TreeObjTest, FiftyAvatarsThroughOneTreeScoreItOnce)
{
    StartPlay();
    for (int i = 1; i < 50; ++i)
        AddCrowdAvatar(
            {-2.25f + 0.5f * static_cast<float>(i % 10), 0.0f, -0.5f * static_cast<float>(i / 10)});
    TreeObj* tree = Place<TreeObj>(Consts::Resource::TreeRoot, {0.0f, 0.0f, 6.0f});
    EventCounter events;
    RunSeconds(1.2f);
    EXPECT_EQ(events.trees, 1);
    EXPECT_TRUE(tree->IsOnAnim());
    EXPECT_TRUE(tree->m_scoreCanvas->ActiveSelf());
    EXPECT_EQ(m_mgr->CurrentScore(), 1);
}

TEST_F(TreeObjTest, TheScorePopupGrowsWithTheStreak)
{
    StartPlay();
    struct Band
    {
        int colour;
        float factor;
    };
    const Band bands[] = {{0, 1.2f}, {0, 1.2f}, {0, 1.2f}, {1, 1.3f},
                          {1, 1.3f}, {1, 1.3f}, {2, 1.5f}, {2, 1.5f}};
    std::vector<TreeObj*> trees;
    for (int i = 0; i < 8; ++i)
        trees.push_back(
            Place<TreeObj>(Consts::Resource::TreeRoot, {1.0f, 0.0f, 4.0f + 8.0f * static_cast<float>(i)}));

    for (int i = 0; i < 8; ++i)
    {
        TreeObj* tree = trees[static_cast<size_t>(i)];
        for (int f = 0; f < 120 && !tree->IsOnAnim(); ++f) RunFrames(1);
        ASSERT_TRUE(tree->IsOnAnim()) << "tree " << i;
        EXPECT_EQ(m_mgr->CurrentFeverNum(), i + 1);
        EXPECT_EQ(tree->m_scoreTxt->Text(), "+" + std::to_string(i + 1));
        const Snow::Color c = tree->m_scoreTxt->GetColor();
        const Snow::Color want = tree->m_scoreColors[static_cast<size_t>(bands[i].colour)];
        EXPECT_NEAR(c.r, want.r, 1e-4f) << "tree " << i;
        EXPECT_NEAR(c.g, want.g, 1e-4f) << "tree " << i;

        const float rest = tree->m_scoreCanvas->GetTransform().LocalScale().x;
        float peak = rest;
        for (int f = 0; f < 30; ++f)
        {
            RunFrames(1);
            peak = std::max(peak, tree->m_scoreCanvas->GetTransform().LocalScale().x);
        }
        EXPECT_NEAR(peak / rest, bands[i].factor, 0.02f) << "tree " << i;
    }
    EXPECT_EQ(m_mgr->CurrentScore(), 36);
}

TEST_F(TreeObjTest, OutsidePlayOrForAWaitingSkierATreeScoresNothing)
{
    TreeObj* tree = Place<TreeObj>(Consts::Resource::TreeRoot, {8.0f, 0.0f, 8.0f});
    Avatar* rescue = AddRescue({8.0f, 0.0f, 8.6f});
    RunSeconds(0.2f);
    EXPECT_FALSE(tree->IsOnAnim()) << "a waiting skier in the volume";
    tree->OnTriggerEnter(*rescue->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    EXPECT_FALSE(tree->IsOnAnim());

    m_ctrl->AddAvatars(rescue, false);
    tree->OnTriggerEnter(*rescue->Model()->GetSceneObject().GetComponent<Snow::Collider>());
    EXPECT_TRUE(tree->IsOnAnim());
    EXPECT_EQ(m_mgr->CurrentFeverNum(), 0) << "trees count only in Play";
    EXPECT_EQ(tree->m_scoreTxt->Text(), "+0");
}

TEST_F(TreeObjTest, ATreeBackFromItsPoolIsAtRestAndArmed)
{
    StartPlay();
    TreeObj* tree = Place<TreeObj>(Consts::Resource::TreeRoot, {1.0f, 0.0f, 3.0f});
    tree->Init(R"({"x":2.0,"y":2.0,"z":2.0})");
    EXPECT_EQ(tree->PackData(), R"({"x":2.0,"y":2.0,"z":2.0})");
    for (int f = 0; f < 60 && !tree->IsOnAnim(); ++f) RunFrames(1);
    ASSERT_TRUE(tree->IsOnAnim());
    RunFrames(3);
    EXPECT_GT(tree->m_treeModel->LocalScale().x, 2.0f) << "shaking";
    Pools().RecoverObject(&tree->GetSceneObject());
    EXPECT_FALSE(tree->IsOnAnim());
    EXPECT_FLOAT_EQ(tree->m_treeModel->LocalScale().x, 2.0f);
    EXPECT_FALSE(tree->m_scoreCanvas->ActiveSelf());

    tree->Init("");
    EXPECT_FLOAT_EQ(tree->m_treeModel->LocalScale().x, 2.0f) << "an empty payload keeps the size";
    EXPECT_THROW(tree->Init("[1,2]"), PatternFormatError);
}

}  // namespace
}  // namespace SnowTest
