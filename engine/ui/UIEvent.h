#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Snow
{

/// A list of callbacks raised together, in the order they were added (button clicks, edit events).
/// Listeners added while the event is being raised wait for the next raise.
template <typename... Args>
class UIEvent
{
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    UIEvent& operator+=(Listener listener)
    {
        AddListener(std::move(listener));
        return *this;
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    bool Empty() const { return m_listeners.empty(); }
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    /// Calls every listener present when the raise began; a listener that clears the list ends the raise.
    void Invoke(Args... args)
    {
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count && i < m_listeners.size(); ++i)
        {
            // A copy, so that a listener adding listeners (and growing the vector) cannot pull it from under
            // us.
            Listener l = m_listeners[i];
            if (l)
                l(args...);
        }
    }

private:
    std::vector<Listener> m_listeners;
};

}  // namespace Snow
