#pragma once

#include <any>
#include <functional>

namespace Quarn::Timer
{

/// A one-shot delayed call: counts its duration down by the frame times it is given and calls its callback
/// once, on the first update at which the time left is at most 0.
class BaseTimer
{
public:
    /// The callback receives the timer's data unchanged.
    using TimerCallback = std::function<void(const std::any& timerData)>;

    /// `duration` in seconds; 0 or less fires on the first update. The callback may be empty.
    BaseTimer(float duration, TimerCallback onTimerFinished, std::any timerData = {});
    virtual ~BaseTimer() = default;

    /// Counts down by `deltaTime` seconds and fires when the time is up (only once).
    virtual void Update(float deltaTime);

    /// Whether the timer has fired.
    bool IsDone() const { return m_isDone; }
    /// Seconds left; negative once the time is up.
    float Remaining() const { return m_duration; }

private:
    bool m_isDone = false;
    float m_duration;
    TimerCallback m_onTimerFinished;
    std::any m_timerData;
};

}  // namespace Quarn::Timer
