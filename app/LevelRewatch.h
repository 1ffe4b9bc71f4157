#pragma once

#include "app/ReplayFormat.h"

#include <optional>

namespace Snow
{
class Engine;
}

/// Shows the level just played again, inside the session. A level's state comes from everything played
/// before it, so the replay starts the session over (the caller gives a fresh engine in the same window,
/// on the recorded start) and feeds the whole recording: unseen and unheard as fast as it simulates up to
/// the level's first press (the start screen waits for the player however long they let it), drawn at its
/// own pace from there to a little after the level's end, then unseen again up to the last recorded
/// frame. The game then stands exactly where the player left it, and play goes on from there.
class LevelRewatch
{
public:
    /// Frames of the recording, counted from the session's start.
    struct Span
    {
        long start = 0;  ///< the frame the level started in
        long end = 0;    ///< the frame it was won or lost in
    };

    /// After every live frame: the frames recorded so far and where the level runs stand.
    void AfterFrame(long framesRecorded, bool inRun, bool runEnded);
    /// The level last played to its end, if any.
    std::optional<Span> LastLevel() const;

    /// Simulated frames a drawn frame stands for while the player holds a press. [Limits: >= 1]
    static constexpr int kFastFrames = 4;

    /// Feeds every frame of `replay` to `engine`, showing `span` from its first press (and a little of what
    /// followed it). While the player holds a press, only one frame in `kFastFrames` is drawn; a tap skips
    /// to the end. False if the window was closed meanwhile.
    static bool Play(Snow::Engine& engine, const Replay& replay, const Span& span);
    /// The frame the rewatch shows from: a moment before the first press in `span` that answers the start
    /// screen (the primary pointer button, Return, Space or a pad's A going down); `span.start` without one.
    static long ShownFrom(const Replay& replay, const Span& span);

private:
    std::optional<long> m_start;
    std::optional<Span> m_last;
};
