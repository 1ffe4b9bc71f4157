#pragma once

#include "engine/scene/Component.h"
#include "framework/timers/BaseTimer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Quarn::Timer
{

/// Ticks one-shot timers every frame on scaled frame time and drops those that fired. Reach it through
/// `Quarn::Singleton<TimerManager>::Instance()`. Main thread only.
class TimerManager : public Snow::Component
{
public:
    /// Starts `timer`; it is ticked from the next frame walk on (or in the current walk when added by a
    /// callback of that walk). Returns the timer so the caller may `Remove` it.
    std::shared_ptr<BaseTimer> Add(std::shared_ptr<BaseTimer> timer);
    /// Shorthand for `Add(std::make_shared<BaseTimer>(duration, callback, data))`. [Units: seconds]
    std::shared_ptr<BaseTimer> Add(float duration, BaseTimer::TimerCallback onTimerFinished,
                                   std::any timerData = {});
    /// Takes `timer` out at once; it never fires afterwards. Unknown timers are ignored.
    void Remove(const std::shared_ptr<BaseTimer>& timer);

    /// Live timers, fired ones included until the end of the walk that fired them.
    size_t Count() const { return m_timers.size(); }

protected:
    void Tick(float dt) override;

private:
    std::vector<std::shared_ptr<BaseTimer>> m_timers;
    // Fired in the current walk, in firing order; dropped from the list once the walk is over.
    std::vector<BaseTimer*> m_removingTimers;
    BaseTimer* m_cacheTimer = nullptr;
    // Index of the timer being ticked, so a Remove from a callback does not make the walk skip one.
    std::ptrdiff_t m_walkIndex = 0;
    bool m_walking = false;
};

}  // namespace Quarn::Timer
