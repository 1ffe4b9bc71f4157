/*
 * Counts a duration down and fires a callback once.
 */
#include "framework/timers/BaseTimer.h"

namespace Quarn::Timer
{

BaseTimer::BaseTimer(float duration, TimerCallback onTimerFinished, std::any timerData)
    : m_duration(duration), m_onTimerFinished(std::move(onTimerFinished)), m_timerData(std::move(timerData))
{
}

void BaseTimer::Update(float deltaTime)
{
    m_duration -= deltaTime;
    if (m_duration <= 0.0f && !m_isDone)
    {
        // Set before the call, so a callback that throws or updates this timer again cannot fire
        // it twice.
        m_isDone = true;
        if (m_onTimerFinished)
            m_onTimerFinished(m_timerData);
    }
}

}  // namespace Quarn::Timer
