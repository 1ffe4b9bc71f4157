#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using Snow::Input;

class ReplayRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Input::Reset();
        m_dir = fs::temp_directory_path() / ("snowcrowd-recorder-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        Input::SetObserver(nullptr);
        Input::SetRawFocus(true);
        Input::Reset();
        fs::remove_all(m_dir);
    }

    // One frame of a finger pressing at x, moving and, on odd frames, lifting within the frame.
    static void PlayFrame(int i)
    {
        Input::SetRawPointer({100.0f + static_cast<float>(i), 200.5f});
        Input::SetRawButton(0, true);
        if (i % 2)
            Input::SetRawButton(0, false);
        // A pad's stick swinging across, and the window losing its focus for one frame.
        Input::SetRawStick(0.3f * static_cast<float>(i) - 0.7f);
        Input::SetRawFocus(i != 4);
        Input::BeginFrame(1.0f / 60.0f + static_cast<float>(i) * 0.001f);
    }

    fs::path m_dir;
};

TEST_F(ReplayRecorderTest, AFileOpenedMidSessionHoldsTheSessionFromItsStart)
{
    ReplayRecorder recorder;
    ReplayHeader header;
    header.seed = 42;
    recorder.Start(header);
    for (int i = 0; i < 5; ++i)
        PlayFrame(i);
    std::string error;
    ASSERT_TRUE(recorder.OpenFile((m_dir / "a.snowreplay").string(), error)) << error;
    for (int i = 5; i < 8; ++i)
        PlayFrame(i);
    recorder.CloseFile();
    // The session goes on in memory: a second file has it all again.
    PlayFrame(8);
    ASSERT_TRUE(recorder.OpenFile((m_dir / "b.snowreplay").string(), error)) << error;
    recorder.Stop();

    const auto a = ReadReplayFile((m_dir / "a.snowreplay").string(), error);
    ASSERT_TRUE(a) << error;
    EXPECT_TRUE(a->complete);
    EXPECT_EQ(a->frames.size(), 8u);
    EXPECT_EQ(a->header.seed, 42u);
    const auto b = ReadReplayFile((m_dir / "b.snowreplay").string(), error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->frames.size(), 9u);
    EXPECT_TRUE(std::equal(a->frames.begin(), a->frames.end(), b->frames.begin()));
}

TEST_F(ReplayRecorderTest, PlayingBackGivesTheGameTheSameInputWhateverTheMouseDoes)
{
    ReplayRecorder recorder;
    recorder.Start({});
    std::string error;
    ASSERT_TRUE(recorder.OpenFile((m_dir / "c.snowreplay").string(), error)) << error;
    std::vector<std::tuple<bool, bool, bool, float, float, bool>> seen;
    for (int i = 0; i < 6; ++i)
    {
        PlayFrame(i);
        seen.emplace_back(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                          Input::MousePosition().x, Input::Stick(), Input::HasFocus());
    }
    recorder.Stop();

    auto replay = ReadReplayFile((m_dir / "c.snowreplay").string(), error);
    ASSERT_TRUE(replay) << error;
    Input::Reset();
    ReplayPlayer player(std::move(*replay));
    for (int i = 0; i < 6; ++i)
    {
        // A live mouse that wanders off is not heard while the replay plays.
        Input::SetRawPointer({-5.0f, -5.0f});
        Input::SetRawButton(0, i % 3 == 0);
        Input::SetRawStick(0.9f);
        Input::SetRawFocus(true);
        player.Drive();
        Input::BeginFrame(player.FrameTime(0.5f));
        EXPECT_EQ(std::make_tuple(Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                                  Input::GetMouseButtonUp(0), Input::MousePosition().x, Input::Stick(),
                                  Input::HasFocus()),
                  seen[static_cast<std::size_t>(i)])
            << "frame " << i;
        EXPECT_FLOAT_EQ(player.FrameTime(0.5f), 1.0f / 60.0f + static_cast<float>(i) * 0.001f);
    }
    EXPECT_TRUE(player.Done());
}

}  // namespace
