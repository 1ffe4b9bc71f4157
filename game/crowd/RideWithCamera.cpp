/*
 * OnEnable measures the z gap to the camera and LateTick restores it each frame, until the show
 * time runs out. A sign enabled while there is no camera neither rides nor times out.
 */
#include "game/crowd/RideWithCamera.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/crowd/MainCamera.h"

void RideWithCamera::OnEnable()
{
    m_restLocal = GetTransform().LocalPosition();
    m_shownFor = 0.0f;
    const MainCamera* cam = MainCamera::Instance();
    m_riding = cam != nullptr;
    if (m_riding)
        m_offsetZ = GetTransform().Position().z - cam->GetTransform().Position().z;
}

void RideWithCamera::OnDisable()
{
    if (m_riding)
        GetTransform().SetLocalPosition(m_restLocal);
    m_riding = false;
}

void RideWithCamera::LateTick(float dt)
{
    const MainCamera* cam = MainCamera::Instance();
    if (!m_riding || !cam)
        return;
    m_shownFor += dt;
    if (m_showFor > 0.0f && m_shownFor >= m_showFor)
    {
        // Returning here keeps the ride from moving the sign again after it has been switched off.
        GetSceneObject().SetActive(false);
        return;
    }
    Snow::Vector3 p = GetTransform().Position();
    p.z = cam->GetTransform().Position().z + m_offsetZ;
    GetTransform().SetPosition(p);
}
