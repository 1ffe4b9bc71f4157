#include "game/ui/ShopPreview.h"

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

void ShopPreview::Show(const SkierLook* look, const Snow::Rect& screenRect)
{
    m_dress.Wear(look, 0, m_ownJacket);
    const float w = static_cast<float>(Snow::Screen::Width());
    const float h = static_cast<float>(Snow::Screen::Height());
    if (!m_camera || w <= 0.0f || h <= 0.0f)
        return;
    m_camera->SetViewport({screenRect.x / w, screenRect.y / h, screenRect.width / w, screenRect.height / h});
    m_camera->SetEnabled(true);
}

void ShopPreview::Hide()
{
    if (m_camera)
        m_camera->SetEnabled(false);
}

void ShopPreview::Tick(float dt)
{
    if (!m_turntable || !m_camera || !m_camera->IsEnabled())
        return;
    m_angle += m_turnSpeed * dt;
    if (m_angle >= 360.0f)
        m_angle -= 360.0f;
    m_turntable->SetLocalEulerAngles({0.0f, m_angle, 0.0f});
}
