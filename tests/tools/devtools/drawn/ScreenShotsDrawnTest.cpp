#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/tools/devtools/TempHome.h"
#include "tests/tools/devtools/drawn/DevToolsWindow.h"
#include "tools/devtools/ScreenShotMgr.h"
#include "tools/devtools/ScreenShotTest.h"

#include <fstream>

namespace SnowTest
{
namespace
{

using Snow::Color32;

bool IsBoxRed(const Color32& c)
{
    return c.r > 150 && c.g < 90 && c.b < 90;
}

class ScreenShotsDrawn : public DevToolsWindow
{
protected:
    TempHome m_home;
    Snow::LogCapture m_log;
};

TEST_F(ScreenShotsDrawn, EachPressOfSpaceSavesTheNextNumberedPictureOfTheWholeScreen)
{
    const std::filesystem::path pictures = m_home.MakeFolder("Pictures");
    m_home.SetEnv("XDG_PICTURES_DIR", pictures.string());
    // A picture left from an earlier run is kept: numbering starts at 1 in every run, past taken numbers.
    std::ofstream(pictures / "ScreenShotImage1.png") << "earlier";
    BuildScene(Snow::Color::FromBytes(40, 90, 200));
    auto* shots = GetScene().CreateObject("Shots")->AddComponent<ScreenShotMgr>();
    shots->SpecialFolderPath = SpecialFolder::MyPictures;
    RunFrames(2);

    for (int i = 0; i < 3; ++i) Press(Snow::KeyCode::Space);
    EXPECT_EQ(shots->ImgIdx(), 5);
    std::ifstream earlier(pictures / "ScreenShotImage1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");

    for (int n = 2; n <= 4; ++n)
    {
        const std::filesystem::path file = pictures / ("ScreenShotImage" + std::to_string(n) + ".png");
        const PngImage img = ReadPng(file);
        ASSERT_EQ(img.width, Snow::Screen::Width()) << file;
        EXPECT_EQ(img.height, Snow::Screen::Height());
        EXPECT_EQ(img.channels, 3) << "RGB, no alpha";
        EXPECT_TRUE(IsBoxRed(img.At(img.width / 2, img.height / 2))) << "the box in the middle";
        const Color32 corner = img.At(2, 2);
        EXPECT_EQ(corner, (Color32{40, 90, 200, 255})) << "the camera's background in the corner";
        EXPECT_TRUE(m_log.Has(Snow::LogLevel::Info, "Screenshot saved to " + file.string()));
    }
    MaybeKeep(pictures / "ScreenShotImage2.png", "devtools_screenshot.png");
}

TEST_F(ScreenShotsDrawn, AFolderThatDoesNotExistCostsNoNumber)
{
    const std::filesystem::path pictures = m_home.MakeFolder("Pictures");
    BuildScene(Snow::Color::FromBytes(40, 90, 200));
    auto* shots = GetScene().CreateObject("Shots")->AddComponent<ScreenShotMgr>();
    shots->SpecialFolderPath = SpecialFolder::MyPictures;
    shots->PathName = "/Store";
    RunFrames(2);

    Press(Snow::KeyCode::Space);
    const std::filesystem::path file = pictures / "Store" / "ScreenShotImage1.png";
    EXPECT_TRUE(m_log.Has(Snow::LogLevel::Error, "Screenshot: cannot write " + file.string()));
    EXPECT_EQ(shots->ImgIdx(), 1);

    std::filesystem::create_directory(pictures / "Store");
    Press(Snow::KeyCode::Space);
    EXPECT_EQ(ReadPng(file).width, Snow::Screen::Width());
    EXPECT_EQ(shots->ImgIdx(), 2);
}

TEST_F(ScreenShotsDrawn, TheCameraPictureLosesOnlyItsZeroAlphaMagentaBackground)
{
    const std::filesystem::path data = m_home.MakeFolder("data");
    Snow::PlayerPrefs::Open(data);
    Snow::Camera* cam = BuildScene(Snow::Color{1.0f, 0.0f, 1.0f, 0.0f});
    auto* shot = GetScene().CreateObject("Shot")->AddComponent<ScreenShotTest>();
    shot->m_mainCamera = cam;
    RunFrames(2);

    const std::filesystem::path file = data / "TestScreenShot.png";
    for (bool remove : {true, false})
    {
        shot->m_removeBackground = remove;
        Press(Snow::KeyCode::Space);
        const PngImage img = ReadPng(file);
        ASSERT_EQ(img.width, Snow::Screen::Width());
        EXPECT_EQ(img.channels, 4) << "RGBA";
        const Color32 corner = img.At(2, 2);
        EXPECT_EQ(corner, remove ? (Color32{0, 0, 0, 0}) : (Color32{255, 0, 255, 0})) << "remove " << remove;
        const Color32 middle = img.At(img.width / 2, img.height / 2);
        EXPECT_TRUE(IsBoxRed(middle));
        EXPECT_EQ(middle.a, 255);
        if (remove)
            MaybeKeep(file, "devtools_camera_shot.png");
    }
    Snow::PlayerPrefs::Close();
}

}  // namespace
}  // namespace SnowTest
