#pragma once

#include "engine/core/Math.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UIEvent.h"

namespace Snow
{
class SceneObject;
}

namespace Quarn::UI
{

/// Turns the pointer and selection events of one object into plain callbacks, so any UI element can
/// react to a press without a component of its own. The seven events below go to these callbacks only
/// (entries of the base list for them are not raised); every other event keeps the base handling.
class UIEventTrigger : public Snow::EventTrigger
{
public:
    /// Receives the object carrying the trigger.
    using VoidDelegate = Snow::UIEvent<Snow::SceneObject*>;
    /// Receives that object and the pointer's screen position. [Units: pixels, origin bottom-left]
    using PositionDelegate = Snow::UIEvent<Snow::SceneObject*, Snow::Vector2>;

    VoidDelegate onClick;
    PositionDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    PositionDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;

    /// The trigger already on `go`, or a new one added to it.
    static UIEventTrigger* Get(Snow::SceneObject& go);

    void OnPointerEnter(Snow::PointerEventData& eventData) override;
    void OnPointerExit(Snow::PointerEventData& eventData) override;
    void OnPointerDown(Snow::PointerEventData& eventData) override;
    void OnPointerUp(Snow::PointerEventData& eventData) override;
    void OnPointerClick(Snow::PointerEventData& eventData) override;
    void OnSelect(Snow::BaseEventData& eventData) override;
    void OnUpdateSelected(Snow::BaseEventData& eventData) override;
};

}  // namespace Quarn::UI
