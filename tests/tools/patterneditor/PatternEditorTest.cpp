#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "framework/events/Singleton.h"
#include "framework/pools/PoolManager.h"
#include "game/content/GameContent.h"
#include "game/course/GateTypes.h"
#include "game/course/MapPattern.h"
#include "game/crowd/Avatar.h"
#include "game/objects/GrowthPlatform.h"
#include "game/objects/SlopePlatformEntry.h"
#include "game/objects/TreeObj.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/patterneditor/ToolAssets.h"
#include "tools/patterneditor/PatternEditor.h"
#include "tools/patterneditor/PatternEditorScene.h"
#include "tools/patterneditor/PatternEditorView.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using Snow::Vector3;

PatternEditorData Unit(std::string name, Vector3 pos, std::string packData = {},
                       Vector3 rotation = Vector3(0.0f))
{
    PatternEditorData d;
    d.UnitName = std::move(name);
    d.Pos = pos;
    d.Rotation = rotation;
    d.PackData = std::move(packData);
    return d;
}

void ExpectSame(const std::vector<PatternEditorData>& actual, const std::vector<PatternEditorData>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].UnitName, expected[i].UnitName);
        EXPECT_EQ(actual[i].Pos, expected[i].Pos);
        EXPECT_EQ(actual[i].Rotation, expected[i].Rotation);
        EXPECT_EQ(actual[i].PackData, expected[i].PackData);
    }
}

// Every kind, with and without payloads, and one element of a kind the game does not place.
std::vector<PatternEditorData> EveryKind()
{
    return {
        Unit("TreeRoot", {1.0f, 0.0f, 10.0f}, R"({"x":1.2,"y":1.2,"z":1.2})", {0.0f, 30.0f, 0.0f}),
        Unit("TreeRoot", {-2.0f, 0.0f, 14.0f}),
        Unit("Slope", {0.0f, 0.0f, 20.0f}, R"({"x":1.0,"y":1.5,"z":1.0})"),
        Unit("GrowthPlatform", {1.5f, 0.0f, 30.0f}, R"({"Type":2,"Num":3})"),
        Unit("Human", {0.0f, 0.0f, 34.0f}, R"({"ShowHelp":false})"),
        Unit("Human", {-1.0f, 0.0f, 36.0f}),
        Unit("Animal", {2.0f, 0.0f, 40.0f}, "", {0.0f, 180.0f, 0.0f}),
        Unit("Snowman", {0.0f, 0.0f, 42.0f}, R"({"hat":1})"),
        Unit("EndPos", {0.0f, 0.0f, 60.0f}),
    };
}

class PatternEditorTest : public SnowTest::EngineTest
{
protected:
    PatternEditorTest()
    {
        RegisterGameContent();
        m_editor = GetScene().CreateObject("Tool")->AddComponent<PatternEditor>();
        m_editor->outputDir = m_assets.Dir().string();
    }

    SnowTest::ToolAssets m_assets;
    PatternEditor* m_editor = nullptr;
};

TEST_F(PatternEditorTest, BuildsFreshTemplateInstancesAndLogsTheLoad)
{
    m_assets.WritePattern(5, PatternEditor::WriteText(EveryKind()));
    ASSERT_TRUE(m_editor->Load(5));
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Info, "Load pattern 5 finish"));
    EXPECT_FALSE(Quarn::Singleton<Quarn::Pool::PoolManager>::Has());

    const auto& entries = m_editor->Entries();
    ASSERT_EQ(entries.size(), 9u);
    const char* templates[] = {"TreeRoot", "TreeRoot", "SlopePlatform", "GrowthPlatform",
                               "Human",    "Human",    "Animal"};
    for (int i = 0; i < 7; ++i)
    {
        ASSERT_NE(entries[i].object, nullptr) << i;
        EXPECT_EQ(entries[i].object->TemplatePath(), templates[i]);
        EXPECT_EQ(entries[i].object->GetTransform().GetParent(), &m_editor->Pattern()->GetTransform());
    }
    EXPECT_EQ(entries[7].object, nullptr);
    EXPECT_EQ(entries[8].object, m_editor->Pattern()->EndPos());
}

TEST_F(PatternEditorTest, LoadEditSaveLoadKeepsEveryValue)
{
    const std::string original = PatternEditor::WriteText(EveryKind());
    m_assets.WritePattern(5, original);
    ASSERT_TRUE(m_editor->Load(5));
    // Unedited, the file comes back byte for byte.
    ASSERT_TRUE(m_editor->Save());
    EXPECT_EQ(m_assets.ReadPattern(5), original);

    ASSERT_TRUE(m_editor->SetPosition(0, {-1.5f, 0.0f, 11.5f}));
    ASSERT_TRUE(m_editor->SetRotation(0, {0.0f, -45.0f, 0.0f}));
    ASSERT_TRUE(m_editor->SetScale(0, Vector3(2.5f)));
    ASSERT_TRUE(m_editor->SetScale(2, {1.2f, 1.8f, 1.2f}));
    ASSERT_TRUE(m_editor->SetGate(3, GrowthPlatformType::ADD, 7));
    ASSERT_TRUE(m_editor->SetShowHelp(4, true));
    ASSERT_TRUE(m_editor->Remove(6));
    const int gate = m_editor->Add("GrowthPlatform", {-2.0f, 0.0f, 50.0f});
    ASSERT_GE(gate, 0);
    ASSERT_TRUE(m_editor->SetGate(gate, GrowthPlatformType::MULTIPLE, 2));
    ASSERT_GE(m_editor->Add("TreeRoot", {3.0f, 0.0f, 52.0f}), 0);
    EXPECT_TRUE(m_editor->IsDirty());
    const std::vector<PatternEditorData> edited = m_editor->Collect();
    ASSERT_TRUE(m_editor->Save());
    EXPECT_FALSE(m_editor->IsDirty());

    RunFrames(1);
    ASSERT_TRUE(m_editor->Load(5));
    ExpectSame(m_editor->Collect(), edited);
    const auto& e = m_editor->Entries();
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0].object->GetComponent<TreeObj>()->m_treeModel->LocalScale(), Vector3(2.5f));
    EXPECT_NEAR(e[0].object->GetTransform().LocalEulerAngles().y, 315.0f, 1e-3f);
    EXPECT_EQ(e[0].data.Rotation, Vector3(0.0f, -45.0f, 0.0f));
    EXPECT_EQ(e[1].data.PackData, "");
    EXPECT_EQ(e[2].object->GetComponent<SlopePlatformEntry>()->m_slopeModel->LocalScale(),
              Vector3(1.2f, 1.8f, 1.2f));
    auto* sub = e[3].object->GetComponent<GrowthPlatform>();
    EXPECT_EQ(sub->m_type, GrowthPlatformType::ADD);
    EXPECT_EQ(sub->CurrentNum(), 7);
    EXPECT_TRUE(e[4].object->GetComponent<Avatar>()->m_showHelp);
    EXPECT_EQ(e[5].data.PackData, "");
    EXPECT_EQ(e[6].data.UnitName, "Snowman");
    EXPECT_EQ(e[6].data.PackData, R"({"hat":1})");
    EXPECT_EQ(e[8].data.PackData, R"({"Type":0,"Num":2})");
    EXPECT_EQ(e[9].data.PackData, R"({"x":1.0,"y":1.0,"z":1.0})");
}

TEST_F(PatternEditorTest, EveryStoredPatternSavesBackUnchanged)
{
    // Read the committed patterns, write into the private folder only.
    Snow::Resources::SetAssetsDir(m_assets.Previous());
    for (int i = 1; i <= 28; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(m_editor->Load(i));
        ASSERT_TRUE(m_editor->Save());
        const std::string stored =
            SnowTest::ReadFile(std::filesystem::path(m_assets.Previous()) / "MapPattern" /
                               ("Pattern" + std::to_string(i) + ".json"));
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(m_assets.ReadPattern(i), stored);
        RunFrames(1);
    }
}

TEST_F(PatternEditorTest, RefusesBadEditsAndKeepsWhatItHas)
{
    m_assets.WritePattern(5, PatternEditor::WriteText(EveryKind()));
    ASSERT_TRUE(m_editor->Load(5));
    const std::vector<PatternEditorData> before = m_editor->Collect();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    EXPECT_FALSE(m_editor->Load(77));
    EXPECT_NE(m_editor->Status().find("77"), std::string::npos);
    EXPECT_EQ(m_editor->PatternIdx(), 5);
    EXPECT_EQ(m_editor->Add("EndPos", {0.0f, 0.0f, 70.0f}), -1);
    EXPECT_EQ(m_editor->Add("Igloo", {0.0f, 0.0f, 70.0f}), -1);
    EXPECT_FALSE(m_editor->SetScale(0, {-1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(m_editor->SetScale(4, Vector3(2.0f)));
    EXPECT_FALSE(m_editor->SetShowHelp(0, false));
    EXPECT_FALSE(m_editor->SetGate(3, GrowthPlatformType::SUB, -1));
    EXPECT_FALSE(m_editor->SetGate(3, static_cast<GrowthPlatformType>(5), 1));
    EXPECT_FALSE(m_editor->SetPosition(1, {nan, 0.0f, 0.0f}));
    EXPECT_FALSE(m_editor->SetPosition(99, Vector3(0.0f)));
    EXPECT_FALSE(m_editor->Remove(-1));
    ExpectSame(m_editor->Collect(), before);
    EXPECT_FALSE(m_editor->IsDirty());

    // Without its end marker the pattern is not saved, and the file on disk stays as it was.
    const std::string onDisk = m_assets.ReadPattern(5);
    ASSERT_TRUE(m_editor->Remove(8));
    EXPECT_FALSE(m_editor->Save());
    EXPECT_NE(m_editor->Status().find("EndPos"), std::string::npos);
    EXPECT_EQ(m_assets.ReadPattern(5), onDisk);
    ASSERT_GE(m_editor->Add("EndPos", {0.0f, 0.0f, 64.0f}), 0);
    EXPECT_TRUE(m_editor->Save());
}

TEST_F(PatternEditorTest, SavedPositionsLieOnTheTenthGridWithoutFloatNoise)
{
    m_assets.WritePattern(5, PatternEditor::WriteText(EveryKind()));
    ASSERT_TRUE(m_editor->Load(5));
    // What snapping by multiplying leaves behind (-18 * 0.1f), and a value off the grid.
    ASSERT_TRUE(m_editor->SetPosition(0, {-18.0f * 0.1f, 0.0f, 113.0f * 0.1f}));
    ASSERT_TRUE(m_editor->SetPosition(1, {0.7300001f, 0.0f, 14.04f}));
    ASSERT_TRUE(m_editor->Save());
    const std::string saved = m_assets.ReadPattern(5);
    EXPECT_NE(saved.find(R"("Pos":{"x":-1.8,"y":0.0,"z":11.3})"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("Pos":{"x":0.7,"y":0.0,"z":14.0})"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("00001"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("99999"), std::string::npos) << saved;
}

TEST_F(PatternEditorTest, TheSceneOpensItsPatternAndDragsObjectsOnTheSnow)
{
    Snow::Resources::SetAssetsDir(m_assets.Previous());
    RegisterPatternEditorScene(12);
    ASSERT_TRUE(GetScene().LoadSceneNow("PatternEditor"));
    RunFrames(2);
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Info, "Load pattern 12 finish"));
    PatternEditor* editor = nullptr;
    std::vector<PatternEditor*> editors;
    GetScene().FindAllActive(editors);
    ASSERT_EQ(editors.size(), 1u);
    editor = editors[0];
    ASSERT_EQ(editor->PatternIdx(), 12);
    PatternEditorView* view = editor->GetSceneObject().GetComponent<PatternEditorView>();
    ASSERT_NE(view, nullptr);

    int tree = -1;
    for (size_t i = 0; i < editor->Entries().size() && tree < 0; ++i)
        if (editor->Entries()[i].data.UnitName == "TreeRoot")
            tree = static_cast<int>(i);
    ASSERT_GE(tree, 0);
    const Vector3 start = editor->Entries()[static_cast<size_t>(tree)].data.Pos;
    const Vector3 screen = view->camera->WorldToScreenPoint(start);
    ASSERT_GT(screen.y, 0.0f);
    ASSERT_LT(screen.y, 1920.0f);

    Snow::Input::SetRawPointer({screen.x, screen.y});
    Snow::Input::SetRawButton(0, true);
    RunFrames(1);
    EXPECT_EQ(editor->Selected(), tree);
    // Screen right is world -x; 1920 pixels show 36 units.
    Snow::Input::SetRawPointer({screen.x + 100.0f, screen.y});
    RunFrames(1);
    Snow::Input::SetRawButton(0, false);
    RunFrames(1);
    const Vector3 moved = editor->Entries()[static_cast<size_t>(tree)].data.Pos;
    EXPECT_NEAR(moved.x, start.x - 100.0f * 36.0f / 1920.0f, 0.06f);
    EXPECT_NEAR(moved.z, start.z, 0.06f);
    EXPECT_NEAR(moved.x * 10.0f, std::round(moved.x * 10.0f), 1e-3f);
    EXPECT_TRUE(editor->IsDirty());

    const float z = view->ViewZ();
    Snow::Input::SetRawKey(Snow::KeyCode::DownArrow, true);
    RunSeconds(0.5f);
    Snow::Input::SetRawKey(Snow::KeyCode::DownArrow, false);
    EXPECT_NEAR(view->ViewZ() - z, 20.0f, 1.0f);

    // Left and Right (or A and D) pan across the course: Right brings what lies under the panel (world -x,
    // on the right of the screen) toward the middle.
    const float edge = view->camera->WorldToScreenPoint({-6.0f, 0.0f, view->ViewZ()}).x;
    Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, true);
    RunSeconds(0.25f);
    Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, false);
    RunFrames(1);
    EXPECT_LT(view->camera->WorldToScreenPoint({-6.0f, 0.0f, view->ViewZ()}).x, edge - 200.0f);
    Snow::Input::SetRawKey(Snow::KeyCode::A, true);
    RunSeconds(0.25f);
    Snow::Input::SetRawKey(Snow::KeyCode::A, false);
    RunFrames(1);
    EXPECT_NEAR(view->camera->WorldToScreenPoint({-6.0f, 0.0f, view->ViewZ()}).x, edge, 30.0f);
    Snow::Input::Reset();
}

}  // namespace
