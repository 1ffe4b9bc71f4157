#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Snow
{

/// Base of the controls the pointer can press and select (buttons, input fields).
class Selectable : public Component, public ISelectHandler, public IDeselectHandler
{
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    /// Interactable, live, and no canvas group above says otherwise.
    bool IsInteractable() const;
    /// Whether the event system has this control's object selected.
    bool IsSelected() const { return m_selected; }

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

private:
    bool m_interactable = true;
    bool m_selected = false;
};

}  // namespace Snow
