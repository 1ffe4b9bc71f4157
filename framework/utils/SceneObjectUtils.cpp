#include "framework/utils/SceneObjectUtils.h"

namespace Quarn::Utils
{

Snow::SceneObject* SceneObjectUtils::FindChild(const Snow::SceneObject* root, std::string_view name)
{
    if (!root)
        return nullptr;
    const auto& children = root->GetTransform().Children();
    for (Snow::Transform* child : children)
        if (child->GetSceneObject().GetName() == name)
            return &child->GetSceneObject();
    for (Snow::Transform* child : children)
        if (child->ChildCount() > 0)
            if (Snow::SceneObject* found = FindChild(&child->GetSceneObject(), name))
                return found;
    return nullptr;
}

std::vector<Snow::SceneObject*> SceneObjectUtils::FindChildContainName(const Snow::SceneObject* root,
                                                                       std::string_view name)
{
    std::vector<Snow::SceneObject*> out;
    if (!root)
        return out;
    for (Snow::Transform* child : root->GetTransform().Children())
        if (child->GetSceneObject().GetName().find(name) != std::string::npos)
            out.push_back(&child->GetSceneObject());
    return out;
}

}  // namespace Quarn::Utils
