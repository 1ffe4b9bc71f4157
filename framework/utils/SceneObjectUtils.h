#pragma once

#include "engine/scene/SceneObject.h"

#include <string_view>
#include <vector>

namespace Quarn::Utils
{

/// Searches in the scene-object tree. A null root finds nothing.
class SceneObjectUtils
{
public:
    /// The first descendant of `root` named exactly `name`: the direct children first, then the whole
    /// subtree of each child in child order. `root` itself is never compared. Null when there is none.
    static Snow::SceneObject* FindChild(const Snow::SceneObject* root, std::string_view name);
    /// The direct children whose name contains `name` (case-sensitive), in child order; "" matches all.
    static std::vector<Snow::SceneObject*> FindChildContainName(const Snow::SceneObject* root,
                                                                std::string_view name);
    /// The T on `FindChild(root, name)`; null when there is no such child or it has no T.
    template <typename T>
    static T* GetChildComponent(const Snow::SceneObject* root, std::string_view name)
    {
        Snow::SceneObject* child = FindChild(root, name);
        return child ? child->GetComponent<T>() : nullptr;
    }
};

}  // namespace Quarn::Utils
