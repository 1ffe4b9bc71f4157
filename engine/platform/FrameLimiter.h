#pragma once

namespace Snow
{

/// Keeps a windowed game to a frame rate when nothing else does (no vsync, or a vsync that does not wait,
/// as under a software GL): after each presented frame it answers how long to sleep so frames start on an
/// even beat. A frame that ran late is not made up for by rushing the next ones.
class FrameLimiter
{
public:
    static constexpr int kDefaultFps = 60;
    static constexpr int kMinFps = 10;
    static constexpr int kMaxFps = 1000;

    /// [Limits: kMinFps..kMaxFps, values outside are held at the limits; 0 or less: no cap]
    explicit FrameLimiter(int fps = kDefaultFps);

    void SetFps(int fps);
    /// The cap, 0 when there is none.
    int Fps() const { return m_fps; }

    /// Seconds to wait from `now` until the next frame may start, and moves the beat on.
    /// [Units: seconds of a monotonic clock]
    double WaitFrom(double now);
    /// Sleeps the answer of `WaitFrom(now)` on the calling thread.
    void Wait(double now);

private:
    int m_fps = kDefaultFps;
    double m_period = 1.0 / kDefaultFps;
    double m_next = -1.0;
};

}  // namespace Snow
