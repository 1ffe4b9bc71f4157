#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/Singleton.h"
#include "game/data/PlayerDataMgr.h"
#include "game/ui/RunnerIOStartUI.h"
#include "tests/game/ui/ScreensFixture.h"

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

}  // namespace
