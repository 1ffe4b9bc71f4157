#include "engine/scene/Scene.h"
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
