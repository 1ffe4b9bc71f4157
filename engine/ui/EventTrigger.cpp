/*
 * Dispatches UI events to a list of callbacks. The handler overrides pass their event on to
 * `Execute` under the matching type, and `Execute` walks `triggers`, which `AddTrigger` fills and
 * other code may edit directly. An event with no matching entry does nothing.
 */
#include "engine/ui/EventTrigger.h"

namespace Snow
{

// Appends a new entry even when one for `type` exists, so two calls with the same type leave two
// entries, raised in the order they were added.
void EventTrigger::AddTrigger(EventTriggerType type, UIEvent<BaseEventData&>::Listener callback)
{
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    triggers.push_back(std::move(entry));
}

void EventTrigger::Execute(EventTriggerType type, BaseEventData& eventData)
{
    // Index loop: a callback may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type)
            triggers[i].callback.Invoke(eventData);
}

void EventTrigger::OnPointerEnter(PointerEventData& e)
{
    Execute(EventTriggerType::PointerEnter, e);
}
void EventTrigger::OnPointerExit(PointerEventData& e)
{
    Execute(EventTriggerType::PointerExit, e);
}
void EventTrigger::OnPointerDown(PointerEventData& e)
{
    Execute(EventTriggerType::PointerDown, e);
}
void EventTrigger::OnPointerUp(PointerEventData& e)
{
    Execute(EventTriggerType::PointerUp, e);
}
void EventTrigger::OnPointerClick(PointerEventData& e)
{
    Execute(EventTriggerType::PointerClick, e);
}
void EventTrigger::OnSelect(BaseEventData& e)
{
    Execute(EventTriggerType::Select, e);
}
void EventTrigger::OnDeselect(BaseEventData& e)
{
    Execute(EventTriggerType::Deselect, e);
}
void EventTrigger::OnUpdateSelected(BaseEventData& e)
{
    Execute(EventTriggerType::UpdateSelected, e);
}

}  // namespace Snow
