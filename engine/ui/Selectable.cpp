/*
 * Answers whether a control may be used now and records whether it is selected. The two are
 * independent: select and deselect only flip a flag, and usability is worked out afresh on each
 * call.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Snow
{

bool Selectable::IsInteractable() const
{
    if (!m_interactable || !IsActiveAndEnabled())
        return false;
    // The walk starts at the control's own object, so a group beside it counts too. One enabled,
    // non-interactable group at any height is enough to block; a disabled group is ignored.
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
    {
        const SceneObject& obj = t->GetSceneObject();
        for (const auto& c : obj.Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get());
                g && g->IsActiveAndEnabled() && !g->Interactable())
                return false;
    }
    return true;
}

void Selectable::OnSelect(BaseEventData& /*eventData*/)
{
    m_selected = true;
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/)
{
    m_selected = false;
}

}  // namespace Snow
