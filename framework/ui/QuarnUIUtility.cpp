/*
 * Finds the UI elements under the pointer and makes a single copy of a scene object. The class
 * name is an alias of QuarnGameUtility, so these bodies belong to that class. A copy is built from
 * the unit's template path alone, in the unit's own scene, and each failed step logs an error and
 * gives null.
 */
#include "framework/ui/QuarnUIUtility.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace Quarn::Utils
{

std::vector<Snow::RaycastResult> QuarnUIUtility::GetEventSystemRaycastResults()
{
    Snow::EventSystem& system = Snow::EventSystem::Current();
    Snow::PointerEventData data(&system);
    data.position = Snow::Input::MousePosition();
    std::vector<Snow::RaycastResult> results;
    system.RaycastAll(data, results);
    return results;
}

Snow::SceneObject* QuarnUIUtility::CopyOf(Snow::SceneObject* unit, Snow::Transform* parent)
{
    if (!unit)
    {
        Snow::Log::Error("[QuarnGameUtility] - CreateUIObjs was given no unit to copy.");
        return nullptr;
    }
    if (unit->TemplatePath().empty())
    {
        Snow::Log::Error("[QuarnGameUtility] - \"{0}\" was not made from a template and cannot be copied.",
                         unit->GetName());
        return nullptr;
    }
    // Just the path is handed over, so changes made to the unit since it was instantiated do not
    // reach the copy.
    Snow::SceneObject* copy = unit->GetScene().Instantiate(unit->TemplatePath());
    if (!copy)
    {
        Snow::Log::Error("[QuarnGameUtility] - The template \"{0}\" is gone; no copy of \"{1}\" was made.",
                         unit->TemplatePath(), unit->GetName());
        return nullptr;
    }
    copy->SetActive(true);
    if (parent)
        copy->GetTransform().SetParent(parent, false);
    return copy;
}

}  // namespace Quarn::Utils
