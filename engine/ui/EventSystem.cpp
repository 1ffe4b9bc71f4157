/*
 * Turns the frame's pointer input into enter, exit, down, up, click and selection calls on scene
 * components. Update first serves the selected object, then replays each primary button change at
 * its own position and ends with a move to the current one. MovePointer has to run before a press
 * or release is processed, because it stores the raycast result that both read from m_pointer.
 * Press targets and the selection are kept as Ref between steps and read again when needed, since
 * handlers run in between.
 */
#include "engine/ui/EventSystem.h"

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace Snow
{

namespace
{
template <typename I>
bool HasHandler(const SceneObject& obj)
{
    for (const auto& c : obj.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()))
            return true;
    return false;
}

// The nearest object, starting at `start` and going up, with a live handler of I.
template <typename I>
SceneObject* FindHandlerObject(SceneObject* start)
{
    // Climbing lets a press on a plain label reach the button above it.
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->GetParent())
        if (HasHandler<I>(t->GetSceneObject()))
            return &t->GetSceneObject();
    return nullptr;
}

// Calls `f` on every live handler of I on `obj`; answers whether there was one.
template <typename I, typename F>
bool Execute(SceneObject* obj, F&& f)
{
    if (!obj || !obj->GetLifetime().Alive())
        return false;
    bool any = false;
    // Index loop: a handler may add components to its own object.
    const auto& comps = obj->Components();
    for (size_t i = 0; i < comps.size(); ++i)
    {
        Component* c = comps[i].get();
        // Checked at each step, so a component disabled by an earlier handler in this loop is not
        // called.
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<I*>(c))
        {
            any = true;
            f(*h);
        }
    }
    return any;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* obj)
{
    return std::any_of(list.begin(), list.end(), [obj](const Ref<SceneObject>& r) { return r.Get() == obj; });
}
}  // namespace

EventSystem::EventSystem(Scene& scene) : System(scene), m_pointer(this) {}

EventSystem& EventSystem::Current()
{
    return Scene::Current().GetSystem<EventSystem>();
}

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& out)
{
    out.clear();
    UISystem* ui = GetScene().FindSystem<UISystem>();
    if (!ui)
        return;
    const std::vector<Canvas*>& canvases = ui->Canvases();
    // Going from the last canvas to the first, with each appending its own hits front-most first,
    // makes the first entry the top hit overall.
    for (size_t i = canvases.size(); i-- > 0;) canvases[i]->Raycast(screenPosition, out);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out)
{
    RaycastAll(eventData.position, out);
}

void EventSystem::SetSelectedGameObject(SceneObject* obj)
{
    SceneObject* old = m_selected.Get();
    if (old == obj)
        return;
    // Stored before any handler runs, so a handler that reads the selection sees the new object,
    // and one that selects the same object again returns at once.
    m_selected = obj;
    BaseEventData data(this);
    data.selectedObject = obj;
    Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // A deselect handler may have moved the selection on; only the object still selected hears select.
    if (m_selected.Get() == obj)
        Execute<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::Update(float /*dt*/)
{
    if (!m_enabled)
        return;

    // An inactive object stays selected but gets no update calls.
    if (SceneObject* selected = m_selected.Get(); selected && selected->ActiveInHierarchy())
    {
        BaseEventData data(this);
        data.selectedObject = selected;
        Execute<IUpdateSelectedHandler>(selected,
                                        [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }

    // Every press and release since the last frame, in order and where it happened: a tap shorter than a
    // frame still goes down and up, and clicks.
    for (const ButtonChange& change : Input::ButtonChanges())
    {
        if (change.button != 0)
            continue;
        MovePointer(change.position);
        if (change.pressed)
            ProcessPress();
        else
            ProcessRelease();
    }
    // Runs without button changes too, so hover also follows elements that move under a resting
    // pointer.
    MovePointer(Input::MousePosition());
}

void EventSystem::MovePointer(const Vector2& position)
{
    // Measured from the previous call, not the previous frame: x positions 10, 14 and 20 give
    // deltas of 4 and 6.
    m_pointer.delta = position - m_lastPosition;
    m_pointer.position = position;
    m_lastPosition = position;
    m_pointer.button = 0;
    m_pointer.used = false;

    RaycastAll(position, m_hits);
    m_pointer.pointerCurrentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    m_pointerOver = !m_hits.empty();
    ProcessEnterExit(m_pointer.pointerCurrentRaycast.gameObject);
}

void EventSystem::ProcessEnterExit(SceneObject* hovered)
{
    // Both the raw pointer and the stored Ref must match before the work is skipped. With nothing
    // hovered before or now the test falls through, but both chains are empty and no handler is
    // called.
    if (hovered == m_pointer.pointerEnter && !m_hovered.empty() && m_hovered.front().Get() == hovered)
        return;

    // The new chain: the hovered object and every parent.
    m_scratch.clear();
    for (Transform* t = hovered ? &hovered->GetTransform() : nullptr; t; t = t->GetParent())
        m_scratch.emplace_back(&t->GetSceneObject());

    m_pointer.selectedObject = m_selected.Get();
    // Exit first, deepest first, from what the pointer left; then enter, deepest first, into what it reached.
    for (const Ref<SceneObject>& old : m_hovered)
    {
        SceneObject* obj = old.Get();
        // Parents common to both chains hear nothing: moving between two buttons on one panel
        // sends exit and enter to the buttons but not to the panel.
        if (obj && !Contains(m_scratch, obj))
        {
            // Set again for each call because handlers get m_pointer by reference and may change
            // it.
            m_pointer.pointerEnter = hovered;
            Execute<IPointerExitHandler>(obj, [&](IPointerExitHandler& h) { h.OnPointerExit(m_pointer); });
        }
    }
    for (const Ref<SceneObject>& now : m_scratch)
    {
        SceneObject* obj = now.Get();
        if (obj && !Contains(m_hovered, obj))
        {
            m_pointer.pointerEnter = hovered;
            Execute<IPointerEnterHandler>(obj, [&](IPointerEnterHandler& h) { h.OnPointerEnter(m_pointer); });
        }
    }
    // The new chain becomes current, and the old buffer is kept for reuse.
    m_hovered.swap(m_scratch);
    m_pointer.pointerEnter = hovered;
}

void EventSystem::ProcessPress()
{
    SceneObject* hovered = m_pointer.pointerCurrentRaycast.gameObject;
    m_pointer.pressPosition = m_pointer.position;
    m_pointer.pointerPressRaycast = m_pointer.pointerCurrentRaycast;
    m_pointer.eligibleForClick = true;

    // A press moves the selection to what it landed on (or clears it).
    SetSelectedGameObject(FindHandlerObject<ISelectHandler>(hovered));
    m_pointer.selectedObject = m_selected.Get();

    // Searched after the selection handlers have run, so a component they disabled is not chosen.
    SceneObject* downTarget = FindHandlerObject<IPointerDownHandler>(hovered);
    SceneObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hovered);
    m_pointer.rawPointerPress = hovered;
    m_pointer.pointerPress = downTarget ? downTarget : clickTarget;
    m_rawPressed = hovered;
    m_pressed = m_pointer.pointerPress;
    // Kept apart from m_pressed: with a down handler on a child and a click handler on its parent,
    // the child gets down and up while the parent gets the click.
    m_clickCandidate = clickTarget;
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(m_pointer); });
}

void EventSystem::ProcessRelease()
{
    SceneObject* hovered = m_pointer.pointerCurrentRaycast.gameObject;
    SceneObject* pressed = m_pressed.Get();
    m_pointer.pointerPress = pressed;
    m_pointer.rawPointerPress = m_rawPressed.Get();
    m_pointer.selectedObject = m_selected.Get();
    // Up goes to the object that took the press, wherever the pointer is now.
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(m_pointer); });

    // Read after the up handlers, which can still call off the click by clearing eligibleForClick.
    // Pressing a button's label and releasing on its icon clicks, as both climb to the same
    // object; releasing on another button does not.
    SceneObject* candidate = m_clickCandidate.Get();
    if (candidate && m_pointer.eligibleForClick &&
        FindHandlerObject<IPointerClickHandler>(hovered) == candidate)
        Execute<IPointerClickHandler>(candidate,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(m_pointer); });

    // Clearing the press state means a release without a new press calls no handler.
    m_pointer.eligibleForClick = false;
    m_pointer.pointerPress = nullptr;
    m_pointer.rawPointerPress = nullptr;
    m_pressed.Reset();
    m_rawPressed.Reset();
    m_clickCandidate.Reset();
}

}  // namespace Snow
