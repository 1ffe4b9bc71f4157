/*
 * Forwards the engine's pointer and selection events to callback members that other code
 * subscribes to. Each handler passes on the object that carries the trigger; press and release add
 * the pointer position, and the rest of the event data is dropped.
 */
#include "framework/ui/UIEventTrigger.h"

#include "engine/scene/SceneObject.h"

namespace Quarn::UI
{

// Looks before adding, so repeated calls for one object share a trigger, and callbacks from
// separate callers collect on the same members.
UIEventTrigger* UIEventTrigger::Get(Snow::SceneObject& go)
{
    if (auto* existing = go.GetComponent<UIEventTrigger>())
        return existing;
    return go.AddComponent<UIEventTrigger>();
}

void UIEventTrigger::OnPointerEnter(Snow::PointerEventData& /*eventData*/)
{
    onEnter.Invoke(&GetSceneObject());
}

void UIEventTrigger::OnPointerExit(Snow::PointerEventData& /*eventData*/)
{
    onExit.Invoke(&GetSceneObject());
}

void UIEventTrigger::OnPointerDown(Snow::PointerEventData& eventData)
{
    onDown.Invoke(&GetSceneObject(), eventData.position);
}

void UIEventTrigger::OnPointerUp(Snow::PointerEventData& eventData)
{
    onUp.Invoke(&GetSceneObject(), eventData.position);
}

void UIEventTrigger::OnPointerClick(Snow::PointerEventData& /*eventData*/)
{
    onClick.Invoke(&GetSceneObject());
}

void UIEventTrigger::OnSelect(Snow::BaseEventData& /*eventData*/)
{
    onSelect.Invoke(&GetSceneObject());
}

void UIEventTrigger::OnUpdateSelected(Snow::BaseEventData& /*eventData*/)
{
    onUpdateSelect.Invoke(&GetSceneObject());
}

}  // namespace Quarn::UI
