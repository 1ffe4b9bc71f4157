/*
 * Lists the sprite with its scene's render system on enable and takes it out on disable, or on
 * destruction if it is still listed.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Snow
{

SpriteRenderer::~SpriteRenderer()
{
    if (m_system && m_slot >= 0)
        m_system->World().Remove(*this);
}

Vector2 SpriteRenderer::Size() const
{
    // Both sides must be positive: a size of (2, 0) falls back to the sprite's own.
    if (m_size.x > 0.0f && m_size.y > 0.0f)
        return m_size;
    return m_sprite ? m_sprite->WorldSize() : Vector2(1.0f, 1.0f);
}

void SpriteRenderer::OnEnable()
{
    m_system = &GetSceneObject().GetScene().GetSystem<RenderSystem>();
    m_system->World().Add(*this);
}

void SpriteRenderer::OnDisable()
{
    if (m_system)
        m_system->World().Remove(*this);
}

}  // namespace Snow
