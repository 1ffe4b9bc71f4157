#include "framework/utils/SceneObjectUtils.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Quarn::Utils
{

namespace
{
constexpr float kCanvasWidth = 1280.0f;
}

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

void SceneObjectUtils::FitScreen(Snow::SceneObject& screen)
{
    auto* rect = screen.GetComponent<Snow::RectTransform>();
    if (!rect)
    {
        Snow::Log::Error("[SceneObjectUtils] - FitScreen: \"{0}\" has no rect transform.", screen.GetName());
        return;
    }
    const float width = float(Snow::Screen::Width());
    const float height = float(Snow::Screen::Height());
    if (width <= 0.0f)
        return;
    // Evaluated in this order, in float, so the result matches the rounding the layouts were made with.
    const float fitted = kCanvasWidth / width * height;
    rect->SetSizeWithCurrentAnchors(Snow::RectTransform::Axis::Horizontal, kCanvasWidth);
    rect->SetSizeWithCurrentAnchors(Snow::RectTransform::Axis::Vertical, fitted);
}

Snow::Vector3 SceneObjectUtils::InputToWorldPosition(const Snow::Vector2& inputPosition)
{
    const float width = float(Snow::Screen::Width());
    const float height = float(Snow::Screen::Height());
    if (width <= 0.0f)
        return {0.0f, 0.0f, 0.0f};
    // nearbyint rounds halves to even under the default rounding mode.
    const float x = std::nearbyint(inputPosition.x - width * 0.5f);
    const float y = std::nearbyint(inputPosition.y - height * 0.5f);
    return Snow::Vector3(x, y, 0.0f) * kCanvasWidth / width;
}

}  // namespace Quarn::Utils
