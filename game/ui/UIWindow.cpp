#include "game/ui/UIWindow.h"

#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILayers.h"
#include "game/base/Consts.h"

#include <vector>

namespace
{
const Snow::Vector3 kHiddenPosition{5000.0f, 5000.0f, 0.0f};

int LayerNamed(std::string_view name, int fallback)
{
    const int layer = Snow::Layers::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}
}  // namespace

void UIWindow::TakeOrigin()
{
    if (m_originTaken)
        return;
    m_originTaken = true;
    m_rectTransform = GetSceneObject().GetComponent<Snow::RectTransform>();
    m_originalPos = GetTransform().LocalPosition();
}

void UIWindow::OnCreate()
{
    // Shown or hidden already before its creation step came round: the manager's word stands.
    if (m_originTaken)
        return;
    TakeOrigin();
    Hide();
}

void UIWindow::SetClipping(bool enabled)
{
    std::vector<Snow::RectMask*> masks;
    GetSceneObject().GetComponentsInChildren(masks, true);
    for (Snow::RectMask* mask : masks) mask->SetEnabled(enabled);
    std::vector<Snow::ScrollRect*> scrolls;
    GetSceneObject().GetComponentsInChildren(scrolls, true);
    for (Snow::ScrollRect* scroll : scrolls) scroll->SetEnabled(enabled);
}

void UIWindow::Hide()
{
    TakeOrigin();
    SetClipping(false);
    GetTransform().SetLocalPosition(kHiddenPosition);
    // A content table without the layer must not leave hidden windows drawn, so the UI layers claim it.
    GetSceneObject().SetLayer(LayerNamed(Consts::UILayer::HideUiLayer, Snow::UILayers::Hide()));
    m_actived = false;
}

void UIWindow::Show()
{
    TakeOrigin();
    SetClipping(true);
    GetTransform().SetLocalPosition(m_originalPos);
    GetSceneObject().SetLayer(LayerNamed(Consts::UILayer::ShowUiLayer, Snow::UILayers::Show()));
    m_actived = true;
}
