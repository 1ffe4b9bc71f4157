#include "framework/events/EventManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Quarn::Event
{

void EventManager::RegisterListener(int eventName, IEventListener* listener, int priority)
{
    auto& list = m_eventListeners[eventName];
    for (const ListenerContainer& c : list)
    {
        if (c.Listener() == listener)
        {
            Snow::Log::Error("[EventManager] - Listener is already registered for this object.");
            return;
        }
    }
    list.emplace_back(listener, priority, m_nextSerial++);
    std::stable_sort(list.begin(), list.end(),
                     [](const ListenerContainer& a, const ListenerContainer& b)
                     { return a.CompareTo(&b) < 0; });
    m_eventListenerArrays[eventName] = std::make_shared<const Array>(list);
}

void EventManager::RemoveListener(int eventName, IEventListener* listener)
{
    auto it = m_eventListeners.find(eventName);
    if (it == m_eventListeners.end())
        return;
    std::erase_if(it->second, [listener](const ListenerContainer& c) { return c.Listener() == listener; });
    m_eventListenerArrays[eventName] = std::make_shared<const Array>(it->second);
}

OptionalEventResult EventManager::SendEvent(int eventName, const std::any& eventData)
{
    auto it = m_eventListenerArrays.find(eventName);
    if (it == m_eventListenerArrays.end())
        return std::nullopt;
    const std::shared_ptr<const Array> snapshot = it->second;
    struct DepthGuard
    {
        EventManager& bus;
        explicit DepthGuard(EventManager& b) : bus(b) { ++bus.m_dispatchDepth; }
        ~DepthGuard()
        {
            if (--bus.m_dispatchDepth == 0)
                bus.m_goneDuringDispatch.clear();
        }
    } guard(*this);
    for (const ListenerContainer& c : *snapshot)
    {
        if (!m_goneDuringDispatch.empty() && IsGone(c))
            continue;
        OptionalEventResult r = c.Listener()->OnEvent(eventName, eventData);
        if (r)
            return r;
    }
    return std::nullopt;
}

void EventManager::ListenerGone(const IEventListener* listener)
{
    if (m_dispatchDepth > 0)
        m_goneDuringDispatch.push_back(GoneListener{listener, m_nextSerial});
    for (auto& [id, list] : m_eventListeners)
        if (std::erase_if(list, [listener](const ListenerContainer& c) { return c.Listener() == listener; }) >
            0)
            m_eventListenerArrays[id] = std::make_shared<const Array>(list);
}

bool EventManager::IsGone(const ListenerContainer& c) const
{
    return std::any_of(m_goneDuringDispatch.begin(), m_goneDuringDispatch.end(),
                       [&c](const GoneListener& g)
                       { return g.Listener == c.Listener() && c.Serial() < g.SerialsBefore; });
}

size_t EventManager::ListenerCount(int eventName) const
{
    auto it = m_eventListeners.find(eventName);
    return it == m_eventListeners.end() ? 0 : it->second.size();
}

}  // namespace Quarn::Event
