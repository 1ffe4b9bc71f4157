#pragma once

#include "app/ReplayFormat.h"

#include <functional>
#include <optional>

namespace Snow
{
class Engine;
}

/// Shows the level just played again, inside the session. A level's state comes from everything played
/// before it, so the replay plays in a session of its own beside the live one (the caller's engine, in the
/// same window, started as the live session started) and feeds it the recording from where that session
/// stands: unseen and unheard as fast as it simulates up to the level's first press (the start screen
/// waits for the player however long they let it), drawn at its own pace from there to a little after the
/// level's end, then unseen again up to the last recorded frame. That session then stands where the live
/// one does, ready to go on from there at the next rewatch.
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

    /// What a rewatch fed and whether the window stayed open.
    struct Played
    {
        long frames = 0;  ///< frames fed to the engine
        bool open = true;  ///< false: the window was closed meanwhile
    };
    /// Feeds the frames of `replay` after the first `alreadyRun` (those the engine ran before) to `engine`,
    /// showing `span` from its first press (and a little of what followed it), calling `afterFrame` after
    /// each. While the player holds a press, only one frame in `kFastFrames` is drawn; a tap skips to the
    /// end. [Limits: 0 <= alreadyRun <= ShownFrom(replay, span)]
    static Played Play(Snow::Engine& engine, const Replay& replay, const Span& span, long alreadyRun = 0,
                       const std::function<void()>& afterFrame = {});
    /// The frame the rewatch shows from: a moment before the first press in `span` that answers the start
    /// screen (the primary pointer button, Return, Space or a pad's A going down); `span.start` without one.
    static long ShownFrom(const Replay& replay, const Span& span);

private:
    std::optional<long> m_start;
    std::optional<Span> m_last;
};
