#pragma once

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"

#include <string_view>
#include <vector>

namespace Quarn::Utils
{

/// Searches in the scene-object tree (a null root finds nothing) and screen-space conversions.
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

    /// Sizes `screen`'s rect to 1280 UI units wide and 1280 / screen width × screen height tall, so it has
    /// the screen's aspect. An object without a rect transform is left alone with an error line.
    static void FitScreen(Snow::SceneObject& screen);

    /// A pointer position in screen pixels to UI units of a 1280-unit-wide canvas centred on the screen:
    /// the centre is (0, 0, 0); offsets are rounded half to even before scaling.
    static Snow::Vector3 InputToWorldPosition(const Snow::Vector2& inputPosition);
};

}  // namespace Quarn::Utils
