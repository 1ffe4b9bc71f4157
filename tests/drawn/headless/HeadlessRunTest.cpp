// Runs without a display in the environment, as on a build server: the game asked for a window plays on
// anyway, headless, drawing nothing, and never starts the windowing system.
#include "app/GameSession.h"
#include "app/PlatformFactory.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/content/GameContent.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MainGameMgr.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

class HeadlessRun : public ::testing::Test
{
protected:
    HeadlessRun()
        : m_dir(std::filesystem::temp_directory_path() / ("snowcrowd-headless-" + std::to_string(::getpid())))
    {
        // ctest clears these as well; a direct run of the program must not find a display either.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~HeadlessRun() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::filesystem::path m_dir;
};

TEST_F(HeadlessRun, AGameAskedForAWindowIsPlayedWithoutDrawingAnything)
{
    PlatformRequest request;
    ASSERT_FALSE(request.headless);
    std::string note;
    std::unique_ptr<Snow::Platform> platform = MakePlatform(request, note);
    ASSERT_TRUE(platform->IsHeadless());
    EXPECT_NE(note.find("no display"), std::string::npos) << note;

    RegisterGameContent();
    Snow::PlayerPrefs::Close();
    Snow::Analytics::UseMemoryBackend();
    {
        Snow::Engine engine(std::move(platform));
        AutoplayBot bot;
        engine.SetInputDriver([&bot] { bot.Drive(); });
        ASSERT_TRUE(engine.GetScene().LoadSceneNow("MainGame"));
        constexpr long kFrames = 300;
        engine.Run(kFrames);

        // The bot started the level and the crowd is on its way: there was a game to draw.
        ASSERT_NE(MainGameMgr::Instance(), nullptr);
        EXPECT_EQ(MainGameMgr::Instance()->State(), GameState::Play);
        EXPECT_GE(bot.Taps(), 1);
        EXPECT_GE(PlayerController::Instance()->GetAvatarCount(), 1);

        auto& rs = engine.GetScene().GetSystem<Snow::RenderSystem>();
        EXPECT_EQ(rs.BackendKind(), Snow::RenderBackendKind::Null);
        EXPECT_EQ(rs.Stats().frames, kFrames) << "every frame went through drawing";
        EXPECT_GT(rs.Stats().instances, 0) << "the frames counted the course and the crowd";
        std::vector<Snow::Color32> pixels;
        int w = 0;
        int h = 0;
        EXPECT_FALSE(rs.ReadPixels(pixels, w, h));
        EXPECT_TRUE(pixels.empty());
        const std::filesystem::path shot = m_dir / "shot.png";
        EXPECT_FALSE(rs.SaveScreenshot(shot.string()));
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
    Snow::Analytics::Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a headless run started the video system";
}

TEST_F(HeadlessRun, TheProgramWritesNoScreenshotSaysWhyAndFails)
{
    RunOptions options;
    options.autoplay = true;
    options.frames = 240;
    options.seed = 5;
    options.seedGiven = true;
    options.dataDir = (m_dir / "data").string();
    options.screenshotFile = (m_dir / "shot.png").string();
    ::testing::internal::CaptureStderr();
    const int status = GameSession(options).Run();
    const std::string err = ::testing::internal::GetCapturedStderr();

    // Asked for and not written is a failed run, so a script waiting for the picture learns it.
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("no display found; running headless"), std::string::npos) << err;
    EXPECT_NE(err.find("no screenshot written"), std::string::npos) << err;
    EXPECT_NE(err.find("a screenshot needs a window"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
