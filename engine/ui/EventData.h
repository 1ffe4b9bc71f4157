#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

namespace Snow
{

class EventSystem;
class SceneObject;

/// What every UI event carries.
class BaseEventData
{
public:
    explicit BaseEventData(EventSystem* system) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem;
    /// A handler may mark the event used; the event system does not look at it.
    bool used = false;
    /// The selected object when the event was sent.
    SceneObject* selectedObject = nullptr;
};

/// A pointer event: where the pointer is and what it pressed.
class PointerEventData : public BaseEventData
{
public:
    using BaseEventData::BaseEventData;

    /// [Units: pixels, origin bottom-left]
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    /// 0 is the primary button and touch.
    int button = 0;
    /// The object under the pointer (the front-most hit), or null.
    SceneObject* pointerEnter = nullptr;
    /// The object that received the press (down handler, else click handler), or null.
    SceneObject* pointerPress = nullptr;
    /// The object hit when the press began, handler or not.
    SceneObject* rawPointerPress = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// A click is still possible: the press began on a click handler.
    bool eligibleForClick = false;
};

}  // namespace Snow
