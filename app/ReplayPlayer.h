#pragma once

#include "app/ReplayFormat.h"

/// Feeds a replay back to the engine: before each frame latches its input, the frame's recorded raw input
/// (live input is blocked meanwhile) and its recorded time step.
class ReplayPlayer
{
public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// The engine's input driver: writes the next frame's input.
    void Drive();
    /// Passes over the next `frames` frames without feeding them: an engine that ran them already goes on
    /// from there. Only the screen size they said is taken. [Limits: frames >= 0]
    void Skip(long frames);
    /// The engine's frame time source: the step of the frame `Drive` just fed.
    float FrameTime(float measured) const;
    /// Every recorded frame has been fed.
    bool Done() const { return m_next >= m_replay.frames.size(); }

    const ReplayHeader& Header() const { return m_replay.header; }

private:
    Replay m_replay;
    ReplayFrames::Reader m_reader;
    ReplayFrame m_frame;
    std::size_t m_next = 0;
    float m_dt = 0.0f;
    int m_width = 0, m_height = 0;
};
