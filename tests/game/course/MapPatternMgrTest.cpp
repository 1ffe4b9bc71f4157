#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/base/PayloadJson.h"
#include "game/content/GameContent.h"
#include "game/course/AvatarData.h"
#include "game/course/GateTypes.h"
#include "game/course/GrowthPlatformData.h"
#include "game/course/MapPattern.h"
#include "game/course/MapPatternMgr.h"
#include "game/crowd/Avatar.h"
#include "game/objects/GrowthPlatform.h"
#include "game/objects/SlopePlatformEntry.h"
#include "game/objects/TreeObj.h"
#include "tests/game/course/TestPatterns.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace
{

using Snow::Vector3;
using SnowTest::Unit;

class MapPatternMgrTest : public SnowTest::EngineTest
{
protected:
    MapPatternMgrTest()
    {
        RegisterGameContent();
        m_mgr = GetScene().CreateObject("MapPatternMgr")->AddComponent<MapPatternMgr>();
        Pools().InitPool("Human", 2);
        Pools().InitPool("TreeRoot", 2);
        Pools().InitPool("SlopePlatform", 1);
        Pools().InitPool("GrowthPlatform", 1);
    }

    Quarn::Pool::PoolManager& Pools() { return *Quarn::Singleton<Quarn::Pool::PoolManager>::Instance(); }

    // Objects of a pool that are in use (switched on).
    int InUse(const std::string& pool)
    {
        int n = 0;
        for (const auto& obj : Pools().GetAllObjs(pool))
            if (obj && obj->ActiveSelf())
                ++n;
        return n;
    }

    MapPattern* Build(int idx, const std::vector<PatternEditorData>& datas)
    {
        m_assets.WritePattern(idx, PatternEditorData::WriteList(datas));
        return m_mgr->CreatePatten(idx);
    }

    template <typename T>
    T* Child(MapPattern* pattern, int index)
    {
        return pattern->GetTransform().GetChild(index)->GetSceneObject().GetComponent<T>();
    }

    SnowTest::TempAssets m_assets;
    MapPatternMgr* m_mgr = nullptr;
};

TEST_F(MapPatternMgrTest, PlacesAScaledTreeUnderANewPatternRoot)
{
    MapPattern* pattern =
        Build(3, {Unit("TreeRoot", {1, 0, 10}, R"({"x":2.0,"y":2.0,"z":2.0})", {0, 30, 0})});
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetSceneObject().GetName(), "Pattern3");
    EXPECT_EQ(pattern->GetTransform().GetParent(), nullptr);
    ASSERT_EQ(pattern->GetTransform().ChildCount(), 1);
    TreeObj* tree = Child<TreeObj>(pattern, 0);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetTransform().LocalPosition(), Vector3(1, 0, 10));
    EXPECT_NEAR(tree->GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(tree->m_treeModel->LocalScale(), Vector3(2.0f));
    EXPECT_EQ(pattern->Datas().size(), 1u);
    EXPECT_EQ(InUse("TreeRoot"), 1);
}

TEST_F(MapPatternMgrTest, HandsEachKindItsPayload)
{
    MapPattern* pattern = Build(4, {Unit("GrowthPlatform", {0, 0, 5}, R"({"Type":2,"Num":3})"),
                                    Unit("Human", {1, 0, 8}, R"({"ShowHelp":false})"),
                                    Unit("Slope", {0, 0, 20}, R"({"x":1.0,"y":1.5,"z":1.0})")});
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->GetTransform().ChildCount(), 3);
    GrowthPlatform* gate = Child<GrowthPlatform>(pattern, 0);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_type, GrowthPlatformType::SUB);
    EXPECT_EQ(gate->CurrentNum(), 3);
    Avatar* human = Child<Avatar>(pattern, 1);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->m_showHelp);
    SlopePlatformEntry* ramp = Child<SlopePlatformEntry>(pattern, 2);
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->PackData(), R"({"x":1.0,"y":1.5,"z":1.0})");
    EXPECT_EQ(InUse("SlopePlatform"), 1);
}

TEST_F(MapPatternMgrTest, AnEmptyPayloadKeepsWhatTheObjectAlreadyHad)
{
    Build(5, {Unit("Human", {0, 0, 5}, R"({"ShowHelp":false})")});
    Pools().RecoverAllPools();
    // The pool hands out the same avatar again; without a payload it keeps its last help flag.
    MapPattern* again = Build(6, {Unit("Human", {0, 0, 5})});
    ASSERT_NE(again, nullptr);
    Avatar* human = Child<Avatar>(again, 0);
    ASSERT_NE(human, nullptr);
    EXPECT_FALSE(human->m_showHelp);
}

TEST_F(MapPatternMgrTest, WrittenBackPayloadsBuildTheSameObjects)
{
    MapPattern* first =
        Build(7, {Unit("TreeRoot", {-2, 0, 4}, PayloadJson::WriteVector3({1.2f, 1.2f, 1.2f})),
                  Unit("GrowthPlatform", {0, 0, 9}, GrowthPlatformData{GrowthPlatformType::ADD, 5}.ToJson()),
                  Unit("Human", {2, 0, 12}, AvatarData{false}.ToJson()), Unit("EndPos", {0, 0, 40})});
    ASSERT_NE(first, nullptr);
    std::vector<PatternEditorData> written;
    for (Snow::Transform* child : first->GetTransform().Children())
    {
        Snow::SceneObject& obj = child->GetSceneObject();
        PatternEditorData d = Unit(obj.GetName(), child->LocalPosition());
        if (auto* t = obj.GetComponent<TreeObj>())
            d = Unit("TreeRoot", child->LocalPosition(), t->PackData());
        else if (auto* g = obj.GetComponent<GrowthPlatform>())
            d = Unit("GrowthPlatform", child->LocalPosition(), g->PackData());
        else if (auto* a = obj.GetComponent<Avatar>())
            d = Unit("Human", child->LocalPosition(), a->PackData());
        written.push_back(d);
    }
    EXPECT_EQ(written[0].PackData, R"({"x":1.2,"y":1.2,"z":1.2})");
    EXPECT_EQ(written[1].PackData, R"({"Type":1,"Num":5})");
    EXPECT_EQ(written[2].PackData, R"({"ShowHelp":false})");

    Pools().RecoverAllPools();
    MapPattern* second = Build(8, written);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Child<TreeObj>(second, 0)->m_treeModel->LocalScale(), Vector3(1.2f));
    EXPECT_EQ(Child<GrowthPlatform>(second, 1)->PackData(), R"({"Type":1,"Num":5})");
    EXPECT_FALSE(Child<Avatar>(second, 2)->m_showHelp);
    ASSERT_NE(second->EndPos(), nullptr);
    EXPECT_EQ(second->EndPos()->GetTransform().LocalPosition(), Vector3(0, 0, 40));
}

TEST_F(MapPatternMgrTest, SkipsUnknownKindsWithAWarningAndLetsALaterEndPosWin)
{
    MapPattern* pattern = Build(9, {Unit("EndPos", {0, 0, 10}), Unit("Snowman", {0, 0, 3}),
                                    Unit("human", {0, 0, 4}), Unit("EndPos", {0, 0, 60})});
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetTransform().ChildCount(), 2);
    EXPECT_EQ(pattern->EndPos()->GetTransform().LocalPosition().z, 60.0f);
    EXPECT_EQ(pattern->Datas().size(), 4u);
    EXPECT_EQ(InUse("Human"), 0);
    // The author learns which pattern holds which stray element.
    EXPECT_EQ(m_log.Count(Snow::LogLevel::Warning), 2);
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Warning,
                          "[MapPatternMgr] - Pattern 9: element 1 is of the unknown kind \"Snowman\" and was "
                          "left out."));
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Warning,
                          "[MapPatternMgr] - Pattern 9: element 2 is of the unknown kind \"human\" and was "
                          "left out."));
}

TEST_F(MapPatternMgrTest, AMissingPatternIsLoggedAndGivesNothing)
{
    EXPECT_EQ(m_mgr->CreatePatten(99), nullptr);
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error, "no this pattern idx = 99 can load"));
}

TEST_F(MapPatternMgrTest, AMalformedPatternIsLoggedWithItsNumberAndNothingIsTaken)
{
    const std::vector<std::string> texts = {
        "[{\"UnitName\":\"TreeRoot\"",
        R"({"UnitName":"TreeRoot"})",
        PatternEditorData::WriteList({Unit("TreeRoot", {0, 0, 1}),
                                      Unit("TreeRoot", {0, 0, 2}, "{\"x\":oops}"),
                                      Unit("EndPos", {0, 0, 9})}),
        PatternEditorData::WriteList(
            {Unit("Human", {0, 0, 1}, R"({"ShowHelp":"yes"})"), Unit("EndPos", {0, 0, 9})}),
    };
    for (size_t i = 0; i < texts.size(); ++i)
    {
        m_log.Clear();
        m_assets.WritePattern(20, texts[i]);
        EXPECT_EQ(m_mgr->CreatePatten(20), nullptr) << texts[i];
        ASSERT_EQ(m_log.Count(Snow::LogLevel::Error), 1) << texts[i];
        EXPECT_NE(m_log.Lines().back().text.find("Pattern 20"), std::string::npos)
            << m_log.Lines().back().text;
        EXPECT_EQ(InUse("TreeRoot") + InUse("Human") + InUse("GrowthPlatform"), 0) << texts[i];
    }
}

TEST_F(MapPatternMgrTest, OutsidePlayTheAuthoringToolGetsFreshInstances)
{
    m_assets.WritePattern(2, PatternEditorData::WriteList({Unit("TreeRoot", {0, 0, 3})}));
    m_mgr->SetPlaying(false);
    m_mgr->DebugPatternIdx = 2;
    m_mgr->EditorLoadPattern();
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Info, "Load pattern 2 finish"));
    EXPECT_EQ(InUse("TreeRoot"), 0);
    std::vector<Snow::SceneObject*> roots;
    GetScene().GetRootObjects(roots);
    const auto it =
        std::find_if(roots.begin(), roots.end(), [](auto* o) { return o->GetName() == "Pattern2"; });
    ASSERT_NE(it, roots.end());
    EXPECT_NE((*it)->GetComponentInChildren<TreeObj>(), nullptr);
}

}  // namespace
