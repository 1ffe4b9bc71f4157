#include "app/LevelRewatch.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using Kind = ReplayEvent::Kind;
using Snow::KeyCode;

ReplayEvent Press(Kind kind, int code, bool pressed = true)
{
    ReplayEvent e;
    e.kind = kind;
    e.code = code;
    e.pressed = pressed;
    return e;
}
ReplayEvent Key(KeyCode k, bool pressed = true)
{
    return Press(Kind::Key, static_cast<int>(k), pressed);
}

// A recording of `frames` as the game writes one and reads it back.
Replay Recorded(const std::vector<ReplayFrame>& frames)
{
    ReplayEncoder encoder;
    encoder.Begin(ReplayHeader{});
    for (const ReplayFrame& frame : frames)
        encoder.Add(frame);
    encoder.End();
    std::string error;
    std::optional<Replay> replay = DecodeReplay(encoder.TakeBytes(), error);
    EXPECT_TRUE(replay.has_value()) << error;
    return replay ? std::move(*replay) : Replay{};
}
}  // namespace

// The rewatch skips the start screen's wait: it shows from half a second before the press that starts the
// run, and only a press the start screen answers counts.
TEST(LevelRewatch, ShowsTheLevelFromJustBeforeItsFirstPress)
{
    const struct
    {
        std::string what;
        long at;  // frame of the event, from the session's start
        ReplayEvent event;
        long shownFrom;
    } cases[] = {
        {"a tap", 400, Press(Kind::Button, 0), 400 - 30},
        {"Return", 400, Key(KeyCode::Return), 370},
        {"a pad's A", 400, Key(KeyCode::PadA), 370},
        {"a tap just after the level started", 110, Press(Kind::Button, 0), 100},
        {"a release is no press", 400, Press(Kind::Button, 0, false), 100},
        {"the right button", 400, Press(Kind::Button, 1), 100},
        {"the mute key", 400, Key(KeyCode::M), 100},
        {"a tap on the finish screen before", 50, Press(Kind::Button, 0), 100},
        {"a tap after the level's end", 700, Press(Kind::Button, 0), 100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<ReplayFrame> frames(800, ReplayFrame{1.0f / 60.0f, true, {}});
        frames[static_cast<size_t>(c.at)].events.push_back(c.event);
        const Replay replay = Recorded(frames);
        EXPECT_EQ(LevelRewatch::ShownFrom(replay, {100, 600}), c.shownFrom);
    }
}

TEST(LevelRewatch, TheFirstOfSeveralPressesCounts)
{
    std::vector<ReplayFrame> frames(300, ReplayFrame{0.1f, true, {}});
    frames[120].events = {Press(Kind::Pointer, 0), Key(KeyCode::Space)};
    frames[200].events = {Press(Kind::Button, 0)};
    const Replay replay = Recorded(frames);
    EXPECT_EQ(LevelRewatch::ShownFrom(replay, {10, 250}), 115);
    // A recording cut short before its level's end.
    EXPECT_EQ(LevelRewatch::ShownFrom(replay, {150, 900}), 195);
}
