#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/Singleton.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/PlayerNameUI.h"
#include "game/ui/PlayerRankUnit.h"
#include "game/ui/RunnerIOEndUI.h"
#include "game/ui/RunnerIOStartUI.h"
#include "tests/game/ui/ScreensFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

class RunnerIOStartUITest : public SnowTest::ScreensTest
{
protected:
    void PointerFrame(Snow::Vector2 at, bool pressed)
    {
        Snow::Input::SetRawPointer(at);
        Snow::Input::SetRawButton(0, pressed);
        RunFrames(1);
    }
    void Tap(Snow::SceneObject& element)
    {
        const Snow::Rect r = element.GetComponent<Snow::RectTransform>()->WorldRect();
        const Snow::Vector2 middle(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
        PointerFrame(middle, true);
        PointerFrame(middle, false);
    }
    // Typed as the window platform hands it on: one frame's text, Backspace as '\b', Return as '\n'.
    void Type(std::string_view text)
    {
        Snow::Input::AddRawText(text);
        RunFrames(1);
    }
};

// The race's name screen played with the pointer and the keyboard: a press on the field, typing (with a
// space and Backspace), Return stores the name.
TEST_F(RunnerIOStartUITest, TypingIntoTheNameFieldStoresTheNewName)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Ranking"));
    RunFrames(2);
    RunnerIOStartUI* ui = GetScene().FindFirstActive<RunnerIOStartUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->m_nameInput, nullptr);
    PlayerDataMgr& data = *Quarn::Singleton<PlayerDataMgr>::Instance();
    ASSERT_EQ(ui->m_nameInput->GetText(), data.Name());

    const Snow::Rect r = ui->m_nameInput->GetSceneObject().GetComponent<Snow::RectTransform>()->WorldRect();
    const Snow::Vector2 middle(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
    PointerFrame(middle, true);
    PointerFrame(middle, false);
    ASSERT_TRUE(ui->m_nameInput->IsFocused());

    Type(std::string(data.Name().size(), '\b'));
    Type("Ann Le");
    Type("x\be");
    EXPECT_EQ(ui->m_nameInput->GetText(), "Ann Lee");
    EXPECT_NE(data.Name(), "Ann Lee") << "stored when the edit ends";
    Type("\n");
    EXPECT_EQ(data.Name(), "Ann Lee");
    EXPECT_FALSE(Snow::Input::TextInputWanted());
}

// The player types a name the rivals' file also holds and goes straight to START, the field still focused.
TEST_F(RunnerIOStartUITest, StartShowsTheTypedNameUnderThePlayersSkierAndInItsRowAndNoTwoRacersShareAName)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Ranking"));
    RunFrames(2);
    RunnerIOStartUI* ui = GetScene().FindFirstActive<RunnerIOStartUI>();
    ASSERT_NE(ui, nullptr);
    PlayerDataMgr& data = *Quarn::Singleton<PlayerDataMgr>::Instance();
    Tap(ui->m_nameInput->GetSceneObject());
    Type(std::string(data.Name().size(), '\b'));
    Type("Mika");
    Snow::Transform* start = ui->GetTransform().Find("START");
    ASSERT_NE(start, nullptr);
    Tap(start->GetSceneObject());
    RunFrames(1);
    EXPECT_EQ(data.Name(), "Mika");
    EXPECT_FALSE(ui->GetSceneObject().ActiveSelf());

    std::vector<PlayerNameUI*> tags;
    GetScene().FindAllActive(tags);
    ASSERT_EQ(tags.size(), 5u);
    std::set<std::string> tagNames;
    for (PlayerNameUI* tag : tags) tagNames.insert(tag->m_nameTxt->GetText());
    EXPECT_EQ(tagNames.size(), 5u) << "two racers share a name";
    // The player's skier stands in the middle of the line.
    PlayerNameUI* mine = *std::min_element(
        tags.begin(), tags.end(),
        [](PlayerNameUI* a, PlayerNameUI* b)
        { return std::fabs(a->GetTransform().Position().x) < std::fabs(b->GetTransform().Position().x); });
    EXPECT_EQ(mine->m_nameTxt->GetText(), "Mika");

    RunnerIOEndUI* end = GetScene().FindFirstActive<RunnerIOEndUI>();
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->m_units.size(), 5u);
    std::set<std::string> rowNames;
    int playerRows = 0;
    for (PlayerRankUnit* row : end->m_units)
    {
        rowNames.insert(row->m_nameTxt->GetText());
        if (row->m_playerBg->ActiveSelf())
        {
            ++playerRows;
            EXPECT_EQ(row->m_nameTxt->GetText(), "Mika");
        }
    }
    EXPECT_EQ(playerRows, 1);
    EXPECT_EQ(rowNames, tagNames) << "the results name the racers on the snow";
}

}  // namespace
