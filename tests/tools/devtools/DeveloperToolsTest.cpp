#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DevGui.h"
#include "tests/support/EngineFixture.h"
#include "tools/devtools/DeveloperTools.h"
#include "tools/devtools/HUDFPS.h"
#include "tools/devtools/ScreenShotMgr.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace SnowTest
{
namespace
{

using DeveloperTools = EngineTest;

TEST_F(DeveloperTools, OneObjectWithScreenshotsIntoPicturesAndTheOverlaySurvivesSceneLoads)
{
    Snow::Scene::RegisterScene("DevToolsEmpty", [](Snow::Scene& s) { s.CreateObject("Thing"); });
    Snow::SceneObject* tools = AddDeveloperTools(GetScene());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetName(), "DevTools");
    ASSERT_NE(tools->GetComponent<ScreenShotMgr>(), nullptr);
    EXPECT_EQ(tools->GetComponent<ScreenShotMgr>()->SpecialFolderPath, SpecialFolder::MyPictures);
    EXPECT_NE(tools->GetComponent<HUDFPS>(), nullptr);
    EXPECT_EQ(AddDeveloperTools(GetScene()), tools) << "a second call adds nothing";

    ASSERT_TRUE(GetScene().LoadSceneNow("DevToolsEmpty"));
    RunFrames(40);
    EXPECT_EQ(AddDeveloperTools(GetScene()), tools);
    EXPECT_EQ(tools->GetComponent<HUDFPS>()->Fps(), "60.0");
}

TEST_F(DeveloperTools, SpaceAndF1ActOnlyWhileNoTextFieldIsBeingTypedInto)
{
    AddDeveloperTools(GetScene());
    Snow::RectTransform* rt = Snow::RectTransform::Create(GetScene(), "NameField");
    auto* field = rt->GetSceneObject().AddComponent<Snow::InputField>();
    RunFrames(1);
    auto press = [this](Snow::KeyCode key)
    {
        Snow::Input::SetRawKey(key, true);
        RunFrames(1);
        Snow::Input::SetRawKey(key, false);
        RunFrames(1);
    };
    struct Case
    {
        bool typing;
        int screenshotLines;
        bool overlayToggles;
    };
    for (const Case c : {Case{false, 1, true}, Case{true, 0, false}})
    {
        Snow::EventSystem::Current().SetSelectedGameObject(c.typing ? &field->GetSceneObject() : nullptr);
        m_log.Clear();
        const bool shown = Snow::DevGui::Visible();
        press(Snow::KeyCode::Space);
        press(Snow::KeyCode::F1);
        EXPECT_EQ(m_log.Count(Snow::LogLevel::Error), c.screenshotLines) << "typing: " << c.typing;
        EXPECT_EQ(Snow::DevGui::Visible() != shown, c.overlayToggles) << "typing: " << c.typing;
    }
}

TEST_F(DeveloperTools, CapturingWithoutAGpuFailsWithAClearLine)
{
    RunFrames(1);
    EXPECT_FALSE(CaptureScreenshot("/tmp/devtools-never.png"));
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error,
                          "Screenshot: nothing was drawn (no GPU); /tmp/devtools-never.png not written"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/devtools-never.png"));
}

TEST(DeveloperToolsWithoutAScene, CapturingFailsWithAClearLine)
{
    Snow::LogCapture log;
    EXPECT_FALSE(CaptureScreenshot("/tmp/devtools-never.png"));
    EXPECT_TRUE(log.Has(Snow::LogLevel::Error,
                        "Screenshot: no scene is running; /tmp/devtools-never.png not written"));
}

}  // namespace
}  // namespace SnowTest
