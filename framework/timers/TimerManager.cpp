#include "framework/timers/TimerManager.h"

#include <algorithm>

namespace Quarn::Timer
{

std::shared_ptr<BaseTimer> TimerManager::Add(std::shared_ptr<BaseTimer> timer)
{
    if (timer)
        m_timers.push_back(timer);
    return timer;
}

std::shared_ptr<BaseTimer> TimerManager::Add(float duration, BaseTimer::TimerCallback onTimerFinished,
                                             std::any timerData)
{
    return Add(std::make_shared<BaseTimer>(duration, std::move(onTimerFinished), std::move(timerData)));
}

void TimerManager::Remove(const std::shared_ptr<BaseTimer>& timer)
{
    const auto it = std::find(m_timers.begin(), m_timers.end(), timer);
    if (it == m_timers.end())
        return;
    const std::ptrdiff_t index = it - m_timers.begin();
    std::erase(m_removingTimers, it->get());
    m_timers.erase(it);
    if (m_walking && index <= m_walkIndex)
        --m_walkIndex;
}

void TimerManager::Tick(float dt)
{
    if (m_timers.empty())
        return;
    // A callback that threw last frame left its walk unfinished; those timers are met again below.
    m_removingTimers.clear();
    m_walking = true;
    // Index walk on the current length: timers added by callbacks are ticked in this walk too.
    for (m_walkIndex = 0; m_walkIndex < std::ssize(m_timers); ++m_walkIndex)
    {
        // Hold a reference: the callback may Remove its own timer.
        const std::shared_ptr<BaseTimer> timer = m_timers[static_cast<size_t>(m_walkIndex)];
        m_cacheTimer = timer.get();
        try
        {
            timer->Update(dt);
        }
        catch (...)
        {
            m_walking = false;
            m_cacheTimer = nullptr;
            throw;
        }
        if (timer->IsDone())
            m_removingTimers.push_back(timer.get());
    }
    m_walking = false;
    m_cacheTimer = nullptr;
    for (BaseTimer* done : m_removingTimers)
    {
        const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                     [done](const std::shared_ptr<BaseTimer>& t) { return t.get() == done; });
        if (it != m_timers.end())
            m_timers.erase(it);
    }
    m_removingTimers.clear();
}

}  // namespace Quarn::Timer
