#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/devtools/TempHome.h"
#include "tools/devtools/ScreenShotTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace SnowTest
{
namespace
{

using Snow::Color32;

TEST(ScreenShotTest, OnlyZeroAlphaMagentaBecomesTransparent)
{
    struct Case
    {
        Color32 in;
        Color32 out;
    };
    const Case cases[] = {
        {{255, 0, 255, 0}, {0, 0, 0, 0}},          // the background colour
        {{255, 0, 255, 255}, {255, 0, 255, 255}},  // opaque magenta is part of the picture
        {{255, 0, 255, 1}, {255, 0, 255, 1}},     {{254, 0, 255, 0}, {254, 0, 255, 0}},
        {{255, 1, 255, 0}, {255, 1, 255, 0}},     {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{12, 200, 40, 255}, {12, 200, 40, 255}},
    };
    std::vector<Color32> pixels;
    for (const Case& c : cases) pixels.push_back(c.in);
    ScreenShotTest::RemoveBackground(pixels);
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], cases[i].out) << "case " << i;
}

TEST(ScreenShotTest, PicturesGoIntoTheDataFolderNotBesideIt)
{
    TempHome home;
    const std::filesystem::path data = home.MakeFolder("data");
    Snow::PlayerPrefs::Open(data);
    EXPECT_EQ(ScreenShotTest::PicturePath("TestScreenShot"), data / "TestScreenShot.png");
    Snow::PlayerPrefs::Close();
    // With no store file open, the usual data folder.
    EXPECT_EQ(ScreenShotTest::PicturePath("TestScreenShot"),
              home.Path() / ".local" / "share" / "snowcrowd" / "TestScreenShot.png");
}

class ScreenShotTestComponent : public EngineTest
{
protected:
    ScreenShotTest* Add(bool withCamera)
    {
        Snow::SceneObject* o = GetScene().CreateObject("Cam");
        auto* cam = o->AddComponent<Snow::Camera>();
        auto* shot = o->AddComponent<ScreenShotTest>();
        if (withCamera)
            shot->m_mainCamera = cam;
        return shot;
    }
    TempHome m_home;
};

TEST_F(ScreenShotTestComponent, SpaceWithoutACameraOrAGpuLogsWhyAndWritesNothing)
{
    ScreenShotTest* without = Add(false);
    const std::string path = ScreenShotTest::PicturePath("TestScreenShot").string();
    EXPECT_TRUE(without->m_removeBackground);
    Snow::Input::SetRawKey(Snow::KeyCode::Space, true);
    RunFrames(1);
    Snow::Input::SetRawKey(Snow::KeyCode::Space, false);
    EXPECT_TRUE(
        m_log.Has(Snow::LogLevel::Error, "[ScreenShotTest] - No camera to render; " + path + " not written"));

    m_log.Clear();
    ScreenShotTest* with = Add(true);
    EXPECT_FALSE(with->TakePicture("TestScreenShot"));
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error,
                          "[ScreenShotTest] - Nothing was drawn (no GPU); " + path + " not written"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace SnowTest
