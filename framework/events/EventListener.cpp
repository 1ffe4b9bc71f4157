#include "framework/events/EventListener.h"

#include "framework/events/Singleton.h"

namespace Quarn::Event
{

EventListener::EventListener()
{
    // Virtual dispatch does not reach derived classes inside a constructor; derived classes that react to
    // activation see the flag from their own constructor on.
    SetActive(true);
}

EventListener::~EventListener()
{
    if (Singleton<EventManager>::Has())
        Singleton<EventManager>::Instance()->ListenerGone(this);
    m_eventListeners.clear();
}

void EventListener::SetActive(bool active)
{
    m_active = active;
    OnActiveChanged();
}

void EventListener::ListenForEvent(int eventName, EventCallback callback, bool callWhenInactive, int priority)
{
    m_eventListeners[eventName] =
        EventListenerData{std::make_shared<const EventCallback>(std::move(callback)), callWhenInactive};
    Singleton<EventManager>::Instance()->RegisterListener(eventName, this, priority);
}

void EventListener::StopListenForEvent(int eventName)
{
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end())
        return;
    m_eventListeners.erase(it);
    Singleton<EventManager>::Instance()->RemoveListener(eventName, this);
}

OptionalEventResult EventListener::OnEvent(int eventName, const std::any& eventData)
{
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end())
        return std::nullopt;
    const EventListenerData& d = it->second;
    if ((m_active || d.CallWhenInactive) && d.Callback && *d.Callback)
    {
        // Held: the handler may replace its own entry while it runs.
        const std::shared_ptr<const EventCallback> callback = d.Callback;
        return (*callback)(eventData);
    }
    return std::nullopt;
}

void EventListener::Destroy()
{
    LeaveBus();
}

void EventListener::LeaveBus()
{
    if (!m_eventListeners.empty() && Singleton<EventManager>::Has())
    {
        EventManager* bus = Singleton<EventManager>::Instance();
        for (const auto& [id, data] : m_eventListeners) bus->RemoveListener(id, this);
    }
    m_eventListeners.clear();
}

}  // namespace Quarn::Event
