#include "app/GameSession.h"

#include "game/base/GameFlow.h"
#include "game/flow/LevelReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A person may leave on the finish screen, close the tab or the window there and never answer it: the
// level has ended all the same, and its line is written as its finish screen opens.
TEST(GameSession, ALevelsLineIsWrittenWhenItsFinishScreenOpensAndOnlyOnce)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snowcrowd-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    RunOptions options;
    options.headless = true;
    options.scene = "MainGame";
    options.seed = 4;
    options.seedGiven = true;
    options.dataDir = dir.string();
    options.frames = 60 * 60;
    GameSession session(options);
    ASSERT_TRUE(session.Begin());
    testing::internal::CaptureStdout();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(session.Step());
    GameFlow* flow = GameFlow::Instance();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->State(), GameState::Init);
    flow->OnStartUITap();
    ASSERT_TRUE(session.Step());
    flow->ChangeState(GameState::Failed);
    int frames = 0;
    while (!LevelReport::FinishScreenReward() && frames++ < 60 * 10) ASSERT_TRUE(session.Step());
    ASSERT_TRUE(LevelReport::FinishScreenReward()) << "the finish screen never opened";
    const std::string opened = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(opened, "run 1: level 1 lost"), 1) << opened;

    // Nobody answers: the screen stays and says nothing more.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(session.Step());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(session.End(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
