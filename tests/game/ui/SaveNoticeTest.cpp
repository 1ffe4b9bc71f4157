/*
 * Checks the notice that tells the player progress cannot be saved. The preference store is shared
 * by the whole process, so each test opens it on a scratch folder and the fixture closes it again.
 * Saving is made to fail by opening the store on a path where a plain file stands, and made to
 * work again by putting a folder there.
 */
#include "engine/scene/SceneObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/SaveNotice.h"
#include "tests/support/EngineFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Snow::PlayerPrefs;

class SaveNoticeTest : public SnowTest::EngineTest
{
protected:
    SaveNoticeTest()
    {
        m_dir = fs::temp_directory_path() / ("snow-notice-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        Snow::SceneObject* textObj = GetScene().CreateObject("Notice");
        textObj->AddComponent<Snow::RectTransform>();
        m_notice = GetScene().CreateObject("SaveNotice")->AddComponent<SaveNotice>();
        m_notice->m_noticeTxt = textObj->AddComponent<Snow::Text>();
    }
    ~SaveNoticeTest() override
    {
        // Close comes first, so that the store is no longer using the files when the folder is
        // deleted.
        PlayerPrefs::Close();
        fs::remove_all(m_dir);
    }
    bool Shown() const { return m_notice->m_noticeTxt->GetSceneObject().ActiveSelf(); }

    fs::path m_dir;
    SaveNotice* m_notice = nullptr;
};

TEST_F(SaveNoticeTest, ShowsOnlyWhileProgressCannotBeSavedAndGoesOnceASaveGetsThrough)
{
    PlayerPrefs::Open(m_dir);
    RunFrames(2);
    EXPECT_FALSE(Shown());

    // A file where the data folder should be: nothing can be saved until it is gone.
    std::ofstream(m_dir / "blocked") << "in the way";
    PlayerPrefs::Open(m_dir / "blocked");
    PlayerPrefs::SetInt("PLAYER_MAP_LEVEL_KEY", 6);
    RunFrames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(m_notice->m_noticeTxt->GetText(),
              "Progress cannot be saved: the save file cannot be created or opened");

    fs::remove(m_dir / "blocked");
    fs::create_directories(m_dir / "blocked");
    // The extra 0.1 s carries the clock past the retry interval, so a new attempt to save falls
    // inside this stretch.
    RunSeconds(SaveNotice::kRetryInterval + 0.1f);
    EXPECT_FALSE(Shown());
    // Reopening makes the value come from disk rather than from memory. The fallback is 1, so
    // reading 6 proves that the level set during the failure was saved.
    PlayerPrefs::Close();
    PlayerPrefs::Open(m_dir / "blocked");
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_MAP_LEVEL_KEY", 1), 6);
}

TEST_F(SaveNoticeTest, IsBuiltOnlyWhenFirstNeeded)
{
    SaveNotice* lazy = GetScene().CreateObject("LazyNotice")->AddComponent<SaveNotice>();
    int built = 0;
    Snow::Text* text = m_notice->m_noticeTxt;
    // Counts the builds and hands over the fixture's text; three frames of failure must still
    // build only once.
    lazy->m_makeNotice = [&built, text](SaveNotice& n)
    {
        ++built;
        n.m_noticeTxt = text;
    };
    PlayerPrefs::Open(m_dir);
    RunFrames(3);
    EXPECT_EQ(built, 0);
    std::ofstream(m_dir / "blocked") << "in the way";
    PlayerPrefs::Open(m_dir / "blocked");
    RunFrames(3);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(Shown());
}

}  // namespace
