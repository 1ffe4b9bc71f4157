#pragma once

#include "framework/events/EventManager.h"
#include "framework/events/IDestroyable.h"

#include <functional>
#include <map>
#include <memory>

namespace Quarn::Event
{

/// The subscriptions of one owner. Owners hold it by composition or derive from it, and call `Destroy()`
/// when they go away (the destructor does it too, so no dangling listener stays on the bus).
class EventListener : public IEventListener, public IDestroyable
{
public:
    /// A handler: takes the event data, returns a result to stop the dispatch or empty.
    using EventCallback = std::function<OptionalEventResult(const std::any& eventData)>;

    struct EventListenerData
    {
        /// Shared, so a dispatch can hold on to the handler it runs without copying it (a copy of a
        /// handler that captures much allocates, on every event).
        std::shared_ptr<const EventCallback> Callback;
        bool CallWhenInactive = false;
    };

    EventListener();
    ~EventListener() override;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    /// Stores the handler for `eventName` (replacing an earlier one) and registers on the bus.
    void ListenForEvent(int eventName, EventCallback callback, bool callWhenInactive, int priority);
    void StopListenForEvent(int eventName);
    bool IsListener(int eventName) const { return m_eventListeners.count(eventName) > 0; }

    OptionalEventResult OnEvent(int eventName, const std::any& eventData) final;

    bool Active() const { return m_active; }
    /// Stores the value and calls `OnActiveChanged`, every time.
    void SetActive(bool active);

    /// Leaves the bus for every id and forgets them; the listener may listen again afterwards.
    void Destroy() override;

protected:
    virtual void OnActiveChanged() {}
    std::map<int, EventListenerData> m_eventListeners;

private:
    void LeaveBus();
    bool m_active = false;
};

}  // namespace Quarn::Event
