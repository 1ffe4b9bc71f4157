#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "framework/events/EventListener.h"
#include "game/base/GameEnums.h"
#include "game/content/RankAtlases.h"
#include "game/course/AtlasMgr.h"
#include "game/crowd/MainCamera.h"
#include "game/ui/PlayerNameUI.h"
#include "game/ui/PlayerRankUnit.h"
#include "game/ui/RunnerIOEndUI.h"
#include "tests/game/ui/ScreensFixture.h"

#include <nlohmann/json.hpp>

namespace
{
using SnowTest::IsShown;

class RankTest : public SnowTest::ScreensTest
{
protected:
    RankTest()
    {
        AtlasMgr* atlases = GetScene().CreateObject("AtlasMgr")->AddComponent<AtlasMgr>();
        atlases->FlagAtlas = PaintFlagAtlas();
        atlases->RankIconAtlas = PaintRankIconAtlas();
    }
    static float RootX(const PlayerRankUnit& row) { return row.m_root->LocalPosition().x; }
};

TEST_F(RankTest, TheFirstThreePlacesShowMedalsAndTheRestTheirNumber)
{
    const struct
    {
        int rank;
        bool local;
        const char* medal;
        const char* number;
    } cases[] = {{1, false, "rank_1", nullptr},
                 {2, true, "rank_2", nullptr},
                 {3, false, "rank_3", nullptr},
                 {4, false, nullptr, "4."},
                 {12, true, nullptr, "12."}};
    PlayerRankUnit& row = Make<PlayerRankUnit>("UI/PlayerRankUnit");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rank);
        row.Init({c.rank, "Mika", c.local});
        EXPECT_EQ(row.m_nameTxt->GetText(), "Mika");
        EXPECT_EQ(IsShown(row.m_playerBg), c.local);
        EXPECT_EQ(IsShown(row.m_normalBg), !c.local);
        EXPECT_EQ(IsShown(row.m_rankImg), c.medal != nullptr);
        EXPECT_EQ(IsShown(row.m_rankNumTxt), c.number != nullptr);
        if (c.medal)
        {
            ASSERT_NE(row.m_rankImg->GetSprite(), nullptr);
            EXPECT_EQ(row.m_rankImg->GetSprite()->name, c.medal);
            EXPECT_EQ(Snow::RectTransform::Of(row.m_rankImg->GetSceneObject()).SizeDelta(),
                      row.m_rankImg->GetSprite()->Size())
                << "the medal takes its sprite's own size";
        }
        else
        {
            EXPECT_EQ(row.m_rankNumTxt->GetText(), c.number);
        }
    }
}

TEST_F(RankTest, RowsSlideInOneAfterAnotherAndContinueComesAfterASecond)
{
    RunnerIOEndUI& ui = Make<RunnerIOEndUI>("UI/RunnerIOEndUI");
    ui.Init({{1, "Lena", false}, {2, "You", true}, {3, "Jonas", false}});
    ASSERT_EQ(ui.m_units.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(IsShown(ui.m_units[static_cast<size_t>(i)]), i < 3) << i;
    EXPECT_FALSE(IsShown(ui.m_continueBtn));

    // Row i starts moving at 0.2 i seconds from 500 to the left of its place.
    const float rest = 0.0f;
    RunSeconds(0.1f);
    EXPECT_GT(RootX(*ui.m_units[0]), rest - 500.0f);
    EXPECT_FLOAT_EQ(RootX(*ui.m_units[1]), rest - 500.0f);
    RunSeconds(0.2f);
    EXPECT_GT(RootX(*ui.m_units[1]), rest - 500.0f);
    EXPECT_FLOAT_EQ(RootX(*ui.m_units[2]), rest - 500.0f);
    RunSeconds(0.55f);
    EXPECT_FALSE(IsShown(ui.m_continueBtn));
    RunSeconds(0.2f);
    EXPECT_TRUE(IsShown(ui.m_continueBtn));
    RunSeconds(0.2f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(RootX(*ui.m_units[static_cast<size_t>(i)]), rest, 1e-3f) << i;
}

TEST_F(RankTest, RowsAreMadeOnceAndShowAtMostFive)
{
    RunnerIOEndUI& ui = Make<RunnerIOEndUI>("UI/RunnerIOEndUI");
    std::vector<PlayerRankUnitData> seven;
    for (int i = 1; i <= 7; ++i) seven.push_back({i, "R" + std::to_string(i), false});
    ui.Init(seven);
    const std::vector<PlayerRankUnit*> rows = ui.m_units;
    ui.Init({{1, "Solo", true}});
    EXPECT_EQ(ui.m_units, rows);
    EXPECT_EQ(ui.m_unitRoot->ChildCount(), 5);
    EXPECT_EQ(rows[0]->m_nameTxt->GetText(), "Solo");
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(IsShown(rows[i]));

    int sent = 0;
    Quarn::Event::EventListener listener;
    listener.ListenForEvent(
        EventId(EGameEventTypes::ON_CLICK_RUNNER_END_UI_CONTINUE),
        [&sent](const std::any&)
        {
            ++sent;
            return Quarn::Event::OptionalEventResult{};
        },
        true, 0);
    RunSeconds(1.1f);
    ui.m_continueBtn->Press();
    EXPECT_EQ(sent, 1);
}

TEST_F(RankTest, ANameTagShowsItsNameAndAFlagAndFacesTheWayTheCameraFaces)
{
    // The tag rides on a racer turned its own way; only the camera decides which way the tag faces.
    Snow::SceneObject* racer = GetScene().CreateObject("Racer");
    racer->GetTransform().SetEulerAngles(Snow::Vector3(0.0f, 70.0f, 10.0f));
    Snow::SceneObject* tagObj = GetScene().Instantiate("UI/PlayerNameTag", &racer->GetTransform());
    ASSERT_NE(tagObj, nullptr);
    PlayerNameUI& tag = *tagObj->GetComponent<PlayerNameUI>();

    tag.Init("Mika");
    EXPECT_EQ(tag.m_nameTxt->GetText(), "Mika");
    ASSERT_NE(tag.m_flag->GetSprite(), nullptr);
    EXPECT_EQ(tag.m_flag->GetSprite()->name.rfind("flag_", 0), 0u) << tag.m_flag->GetSprite()->name;

    RunFrames(2);  // no camera yet: the tag is left as it is

    Snow::SceneObject* cam = GetScene().CreateObject("Main Camera");
    cam->GetTransform().SetEulerAngles(Snow::Vector3(35.0f, 180.0f, 5.0f));
    cam->AddComponent<MainCamera>();
    RunFrames(2);
    const Snow::Transform& t = tagObj->GetTransform();
    const Snow::Transform& c = cam->GetTransform();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(t.Forward()[i], c.Forward()[i], 1e-4f) << i;
        EXPECT_NEAR(t.Up()[i], c.Up()[i], 1e-4f) << i;
    }
}

TEST(PlayerRankUnitData, ItsTextFormIsTheRecordAsJson)
{
    const PlayerRankUnitData data{2, "Aiko \"Ace\"", true};
    const nlohmann::json j = nlohmann::json::parse(data.ToString());
    EXPECT_EQ(j["Rank"], 2);
    EXPECT_EQ(j["Name"], "Aiko \"Ace\"");
    EXPECT_EQ(j["IsLocalPlayer"], true);
}

}  // namespace
