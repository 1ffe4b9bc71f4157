#pragma once

#include "engine/scene/Component.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Quarn::Event
{

/// What a handler hands back to stop a dispatch. No game code reads `Response`.
class EventResult
{
public:
    explicit EventResult(std::any response = {}) : m_response(std::move(response)) {}
    const std::any& Response() const { return m_response; }

private:
    std::any m_response;
};

/// Empty means "not handled": dispatch goes on.
using OptionalEventResult = std::optional<EventResult>;

class IEventListener
{
public:
    virtual ~IEventListener() = default;
    virtual OptionalEventResult OnEvent(int eventName, const std::any& eventData) = 0;
};

/// The event bus: integer ids, listeners in descending priority, synchronous dispatch that stops at the
/// first listener returning a result. Reach it through `Singleton<EventManager>::Instance()`.
class EventManager : public Snow::Component
{
public:
    class ListenerContainer
    {
    public:
        ListenerContainer(IEventListener* listener, int priority, uint64_t serial = 0)
            : m_listener(listener), m_priority(priority), m_serial(serial)
        {
        }
        IEventListener* Listener() const { return m_listener; }
        /// Order of registration on the bus, never reused: tells a registration apart from a later one
        /// made by another listener at the same address.
        uint64_t Serial() const { return m_serial; }
        int Priority() const { return m_priority; }
        /// Comparison of other's priority with this one (so higher priorities sort first); 0 against null.
        int CompareTo(const ListenerContainer* other) const
        {
            if (!other)
                return 0;
            return other->m_priority < m_priority ? -1 : (other->m_priority > m_priority ? 1 : 0);
        }

    private:
        IEventListener* m_listener;
        int m_priority;
        uint64_t m_serial;
    };

    /// Adds `listener` for `eventName`; a listener object already registered for that id is refused with
    /// an error line and keeps its first priority.
    void RegisterListener(int eventName, IEventListener* listener, int priority);
    /// Takes every registration of `listener` off `eventName`; the id keeps an empty list.
    void RemoveListener(int eventName, IEventListener* listener);
    /// Asks the listeners of `eventName` in priority order and returns the first result (empty if none).
    /// Registrations and removals made by handlers do not change who is asked in this dispatch.
    OptionalEventResult SendEvent(int eventName, const std::any& eventData = {});
    /// Told by a listener that is being deleted: takes it off every id and keeps any dispatch in progress
    /// from asking it, since a dispatch walks the listeners it had when it began.
    void ListenerGone(const IEventListener* listener);

    /// Number of listeners registered for an id (for tests and tools).
    size_t ListenerCount(int eventName) const;
    bool HasList(int eventName) const { return m_eventListeners.count(eventName) > 0; }

private:
    using Array = std::vector<ListenerContainer>;
    std::unordered_map<int, std::vector<ListenerContainer>> m_eventListeners;
    // Dispatch walks an immutable snapshot; registrations swap in a new one, so a send copies no list.
    std::unordered_map<int, std::shared_ptr<const Array>> m_eventListenerArrays;
    // Listeners deleted while a dispatch was running (a handler that changes state drops tasks); the
    // dispatches skip their registrations made before the deletion. The address alone would also skip a
    // new listener built where the old one lived. Emptied when the outermost dispatch ends.
    struct GoneListener
    {
        const IEventListener* Listener;
        uint64_t SerialsBefore;
    };
    bool IsGone(const ListenerContainer& c) const;
    std::vector<GoneListener> m_goneDuringDispatch;
    int m_dispatchDepth = 0;
    uint64_t m_nextSerial = 1;
};

}  // namespace Quarn::Event
