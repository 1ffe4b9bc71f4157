#include "game/crowd/MainCamera.h"

#include "engine/core/SessionState.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <cassert>

void MainCamera::OnCreate()
{
    [[maybe_unused]] static const bool kept = (Snow::SessionState::Keep(s_instance), true);
    s_instance = this;
    m_initPos = GetTransform().Position();
    m_initRotate = GetTransform().EulerAngles();
}

void MainCamera::OnDestroy()
{
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void MainCamera::SetSize(float size)
{
    assert(m_camera);
    m_camera->SetOrthographicSize(size);
    m_initCamSize = m_camera->OrthographicSize();
}

void MainCamera::Reset()
{
    GetTransform().SetPosition(m_initPos);
    GetTransform().SetEulerAngles(m_initRotate);
    assert(m_camera);
    m_camera->SetOrthographicSize(m_initCamSize);
    m_isUpdateSize = false;
}

void MainCamera::SetTarget(Snow::Transform* newTarget)
{
    m_target = newTarget ? &newTarget->GetSceneObject() : nullptr;
    m_targetTransform = newTarget;
    if (!newTarget)
        return;
    m_targetLastPos = newTarget->Position();
    if (m_targetInitHeight == 0.0f)
        m_targetInitHeight = m_targetLastPos.y;
}

Snow::Vector3 MainCamera::GetScreenPos(const Snow::Vector3& worldPos) const
{
    assert(m_camera);
    return m_camera->WorldToScreenPoint(worldPos);
}

void MainCamera::FocusOnWinAvatar(const Snow::Vector3& focusPos)
{
    m_isUpdateSize = true;
    m_targetSize = m_initCamSize - 5.0f;
    const Snow::Vector3 p = GetTransform().Position();
    Snow::Tweens::Move(GetTransform(), Snow::Vector3(focusPos.x, p.y, p.z - 5.0f), 0.4f);
}

void MainCamera::Tick(float dt)
{
    if (!m_isUpdateSize)
        return;
    assert(m_camera);
    m_camera->SetOrthographicSize(Snow::Mathf::Lerp(m_camera->OrthographicSize(), m_targetSize, dt));
}

void MainCamera::LateTick(float /*dt*/)
{
    UpdateTarget();
}

void MainCamera::UpdateTarget()
{
    Snow::Transform* target = GetTarget();
    if (!target)
        return;
    const Snow::Vector3 t = target->Position();
    Snow::Vector3 p = GetTransform().Position();
    p.y = m_initPos.y + t.y - m_targetInitHeight;
    p.z += t.z - m_targetLastPos.z;
    GetTransform().SetPosition(p);
    m_targetLastPos = t;
}
