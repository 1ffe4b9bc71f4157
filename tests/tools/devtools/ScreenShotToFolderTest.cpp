#include "engine/platform/Input.h"
#include "tests/support/EngineFixture.h"
#include "tests/tools/devtools/TempHome.h"
#include "tools/devtools/ScreenShotMgr.h"
#include "tools/devtools/ScrenShotMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace SnowTest
{
namespace
{

template <typename T>
class ScreenShotToFolderTest : public EngineTest
{
protected:
    T* Add()
    {
        Snow::SceneObject* o = GetScene().CreateObject("Shots");
        return o->AddComponent<T>();
    }
    void PressSpace()
    {
        Snow::Input::SetRawKey(Snow::KeyCode::Space, true);
        RunFrames(1);
        Snow::Input::SetRawKey(Snow::KeyCode::Space, false);
        RunFrames(1);
    }
    TempHome m_home;
};

using BothNames = ::testing::Types<ScreenShotMgr, ScrenShotMgr>;
TYPED_TEST_SUITE(ScreenShotToFolderTest, BothNames);

TYPED_TEST(ScreenShotToFolderTest, NamesPicturesInTheSystemFolderFollowedDirectlyByThePathName)
{
    const std::filesystem::path pictures = this->m_home.MakeFolder("Pictures");
    TypeParam* shots = this->Add();
    EXPECT_EQ(shots->SpecialFolderPath, SpecialFolder::Desktop);
    EXPECT_EQ(shots->ImgIdx(), 1);
    shots->SpecialFolderPath = SpecialFolder::MyPictures;
    EXPECT_EQ(shots->FolderPath(), pictures.string());
    shots->PathName = "/Store";
    EXPECT_EQ(shots->FolderPath(), pictures.string() + "/Store");
    EXPECT_EQ(TypeParam::FileName(shots->FolderPath(), 1), pictures.string() + "/Store/ScreenShotImage1.png");
    EXPECT_EQ(TypeParam::FileName("/tmp/a", 12), "/tmp/a/ScreenShotImage12.png");
}

TYPED_TEST(ScreenShotToFolderTest, WithoutAGpuSpaceLogsWhyAndKeepsTheNumber)
{
    const std::filesystem::path pictures = this->m_home.MakeFolder("Pictures");
    TypeParam* shots = this->Add();
    shots->SpecialFolderPath = SpecialFolder::MyPictures;
    this->RunFrames(1);
    this->PressSpace();
    this->PressSpace();

    const std::string path = (pictures / "ScreenShotImage1.png").string();
    EXPECT_TRUE(this->m_log.Has(Snow::LogLevel::Error,
                                "Screenshot: nothing was drawn (no GPU); " + path + " not written"));
    EXPECT_EQ(this->m_log.Count(Snow::LogLevel::Error), 2) << "one line per press";
    EXPECT_EQ(shots->ImgIdx(), 1) << "no picture was saved, so no number is used up";
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Pictures of an earlier run are the developer's: the next one takes the first number none of them has.
TYPED_TEST(ScreenShotToFolderTest, APictureOfAnEarlierRunIsNeverOverwritten)
{
    const std::filesystem::path pictures = this->m_home.MakeFolder("Pictures");
    for (int i : {1, 2, 4})
        std::ofstream(pictures / ("ScreenShotImage" + std::to_string(i) + ".png")) << "earlier " << i;
    TypeParam* shots = this->Add();
    shots->SpecialFolderPath = SpecialFolder::MyPictures;
    this->RunFrames(1);
    this->PressSpace();

    EXPECT_TRUE(this->m_log.Has(Snow::LogLevel::Error, "Screenshot: nothing was drawn (no GPU); " +
                                                           (pictures / "ScreenShotImage3.png").string() +
                                                           " not written"));
    EXPECT_EQ(shots->ImgIdx(), 3);
    std::ifstream first(pictures / "ScreenShotImage1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "earlier 1");
}

}  // namespace
}  // namespace SnowTest
