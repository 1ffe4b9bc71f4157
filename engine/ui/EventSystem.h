#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/System.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace Snow
{

/// Turns the primary pointer (`Input`, pixels, origin bottom-left) into UI events, once per frame after
/// the frame ticks: pointer enter and exit as the front-most element under the pointer changes (sent to
/// it and its parents), down, up and click (a click needs down and up on the same click handler), select
/// and deselect when a press moves the selection, and update-selected every frame to the selected object.
/// Presses and releases are taken from the frame's queue (`Input::ButtonChanges`), each where it
/// happened, so a press and a release inside one frame still click.
/// Every canvas brings it to life; reach it with `EventSystem::Current()`.
class EventSystem : public System
{
public:
    explicit EventSystem(Scene& scene);

    /// The event system of the current scene (made on first use).
    static EventSystem& Current();

    /// Every element under `eventData.position`, front-most first: canvases in decreasing sort order,
    /// within a canvas the last drawn first. `out` is cleared first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out);
    void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& out);

    SceneObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
    /// Moves the selection, sending deselect to the old object and select to the new one.
    void SetSelectedGameObject(SceneObject* obj);
    /// Whether the pointer was over a raycast target in the last processed frame.
    bool IsPointerOverGameObject() const { return m_pointerOver; }

    /// A switched-off event system sends nothing.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void Update(float dt) override;

private:
    void MovePointer(const Vector2& position);
    void ProcessEnterExit(SceneObject* hovered);
    void ProcessPress();
    void ProcessRelease();

    PointerEventData m_pointer;
    std::vector<RaycastResult> m_hits;
    std::vector<Ref<SceneObject>> m_hovered;
    std::vector<Ref<SceneObject>> m_scratch;
    Ref<SceneObject> m_pressed;
    Ref<SceneObject> m_rawPressed;
    Ref<SceneObject> m_clickCandidate;
    Ref<SceneObject> m_selected;
    Vector2 m_lastPosition{0.0f};
    bool m_pointerOver = false;
    bool m_enabled = true;
};

}  // namespace Snow
