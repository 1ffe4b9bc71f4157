/*
 * Stores a world text's settings and keeps the text listed with its scene's render system from
 * enable until disable; the destructor removes it if it is still listed, as the list holds a raw
 * pointer.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Snow
{

TextMesh::~TextMesh()
{
    if (m_system && m_slot >= 0)
        m_system->World().Remove(*this);
}

void TextMesh::SetText(std::string_view text)
{
    m_text.assign(text.begin(), text.end());
}

void TextMesh::SetOutline(const Color& color, float width)
{
    m_outlineColor = color;
    // A width of 0.4 is stored as 0.25.
    m_outlineWidth = std::clamp(width, 0.0f, 0.25f);
}

void TextMesh::SetShadow(const Color& color, float offset)
{
    m_shadowColor = color;
    m_shadowOffset = offset;
}

void TextMesh::OnEnable()
{
    m_system = &GetSceneObject().GetScene().GetSystem<RenderSystem>();
    m_system->World().Add(*this);
}

void TextMesh::OnDisable()
{
    if (m_system)
        m_system->World().Remove(*this);
}

}  // namespace Snow
