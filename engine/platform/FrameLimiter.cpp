#include "engine/platform/FrameLimiter.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Snow
{

FrameLimiter::FrameLimiter(int fps)
{
    SetFps(fps);
}

void FrameLimiter::SetFps(int fps)
{
    m_fps = fps <= 0 ? 0 : std::clamp(fps, kMinFps, kMaxFps);
    m_period = m_fps > 0 ? 1.0 / static_cast<double>(m_fps) : 0.0;
    m_next = -1.0;
}

double FrameLimiter::WaitFrom(double now)
{
    if (m_fps == 0)
        return 0.0;
    if (m_next < 0.0)
    {
        m_next = now + m_period;
        return 0.0;
    }
    const double wait = m_next - now;
    // More than a frame behind (a stall, a slow frame): start the beat again from now.
    m_next = wait < -m_period ? now + m_period : m_next + m_period;
    return std::max(wait, 0.0);
}

void FrameLimiter::Wait(double now)
{
    const double seconds = WaitFrom(now);
    if (seconds > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace Snow
