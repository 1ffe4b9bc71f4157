#include "game/objects/PlayOnceEffect.h"

#include "engine/scene/SceneObject.h"

void PlayOnceEffect::OnEnable()
{
    m_elapsed = 0.0f;
}

void PlayOnceEffect::Tick(float dt)
{
    m_elapsed += dt;
    if (m_elapsed >= m_duration)
        GetSceneObject().SetActive(false);
}
