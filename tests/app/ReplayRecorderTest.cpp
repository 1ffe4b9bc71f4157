#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/platform/Input.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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
    const std::vector<ReplayFrame> first = a->frames.Decoded();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), b->frames.Decoded().begin()));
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

// A disk that fills while the run is recorded (a file size limit stands in for it): the recording says it
// is not whole, never that it was written.
TEST_F(ReplayRecorderTest, ARecordingTheDiskCutShortSaysSo)
{
    Snow::LogCapture log;
    ReplayRecorder recorder;
    recorder.Start(ReplayHeader{});
    std::string error;
    const fs::path file = m_dir / "cut.snowreplay";
    ASSERT_TRUE(recorder.OpenFile(file.string(), error)) << error;

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 2000; ++i)
    {
        PlayFrame(i);
        if (i % 100 == 99)
            recorder.Flush();
    }
    recorder.CloseFile();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(recorder.FileError(), "");
    for (const Snow::LogCapture::Line& line : log.Lines())
        EXPECT_EQ(line.text.find("frames written"), std::string::npos) << line.text;
    EXPECT_LE(fs::file_size(file), 2048u);
    // What reached the disk still plays, up to the last chunk written whole.
    const std::optional<Replay> cut = ReadReplayFile(file.string(), error);
    ASSERT_TRUE(cut) << error;
    EXPECT_TRUE(cut->torn);
    EXPECT_GT(cut->frames.size(), 0u);
    EXPECT_LT(cut->frames.size(), 2000u);
}

// A named pipe with no reader would hold the recorder for ever; a device is no file either.
TEST_F(ReplayRecorderTest, RefusesToRecordIntoAPipeOrADevice)
{
    const fs::path pipe = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ReplayRecorder recorder;
    recorder.Start(ReplayHeader{});
    for (const std::string& path : {pipe.string(), std::string("/dev/full"), m_dir.string()})
    {
        std::string error;
        EXPECT_FALSE(recorder.OpenFile(path, error)) << path;
        EXPECT_NE(error.find("not a file"), std::string::npos) << error;
        EXPECT_FALSE(recorder.WritingFile());
    }
}

}  // namespace
