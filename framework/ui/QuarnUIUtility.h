#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RaycastResult.h"

#include <string>
#include <vector>

namespace Quarn::Utils
{

/// The UI functions of the game utilities: raycasts at the pointer and batch creation of UI rows.
class QuarnUIUtility
{
public:
    /// Every UI element under the current pointer position, front-most first (a new list).
    static std::vector<Snow::RaycastResult> GetEventSystemRaycastResults();

    /// `count` copies of `unit`'s object, each switched on and, when `parent` is given, made its child
    /// keeping the copy's local placement; returns each copy's T. A copy is made by instantiating the
    /// template `unit`'s object came from, so it is as that template built it. Nothing for count <= 0;
    /// an empty list with an error line when `unit` is null or was not made from a template.
    template <typename T>
    static std::vector<T*> CreateUIObjs(Snow::Transform* parent, T* unit, int count)
    {
        std::vector<T*> result;
        for (int i = 0; i < count; ++i)
        {
            Snow::SceneObject* copy = CopyOf(unit ? &unit->GetSceneObject() : nullptr, parent);
            if (!copy)
                break;
            result.push_back(copy->template GetComponent<T>());
        }
        return result;
    }

private:
    static Snow::SceneObject* CopyOf(Snow::SceneObject* unit, Snow::Transform* parent);
};

}  // namespace Quarn::Utils
