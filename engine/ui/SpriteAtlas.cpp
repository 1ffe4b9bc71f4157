/*
 * Keeps a list of shared sprites that all cut from one texture. Callers get read-only pointers to
 * the same objects the atlas holds, so a texture or id set later reaches sprites already handed
 * out. Names are unique in the list, and lookups scan it in order.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Snow
{

// Sizes are raised to at least 1 because AddSprite divides by them.
SpriteAtlas::SpriteAtlas(std::string name, int textureWidth, int textureHeight)
    : m_name(std::move(name)),
      m_textureWidth(std::max(1, textureWidth)),
      m_textureHeight(std::max(1, textureHeight))
{
}

void SpriteAtlas::SetTextureId(int id)
{
    m_textureId = id;
    for (auto& s : m_sprites) s->textureId = id;
}

void SpriteAtlas::SetTexture(std::shared_ptr<Texture> texture)
{
    m_texture = std::move(texture);
    for (auto& s : m_sprites) s->texture = m_texture;
}

SpritePtr SpriteAtlas::AddSprite(std::string name, const Rect& pixelRect)
{
    auto sprite = std::make_shared<UISprite>();
    sprite->name = std::move(name);
    sprite->textureId = m_textureId;
    sprite->texture = m_texture;
    sprite->rect = pixelRect;
    const float w = float(m_textureWidth);
    const float h = float(m_textureHeight);
    // In a 256 x 128 texture, the pixel rect {64, 32, 64, 32} becomes uv {0.25, 0.25, 0.25, 0.25}.
    sprite->uv = {pixelRect.x / w, pixelRect.y / h, pixelRect.width / w, pixelRect.height / h};
    for (auto& existing : m_sprites)
    {
        if (existing->name == sprite->name)
        {
            // The replacement keeps the old one's place in the order. Whoever still holds the old
            // pointer keeps the old sprite, which later SetTexture and SetTextureId calls no
            // longer reach.
            existing = sprite;
            return sprite;
        }
    }
    m_sprites.push_back(sprite);
    return sprite;
}

SpritePtr SpriteAtlas::GetSprite(std::string_view name) const
{
    for (const auto& s : m_sprites)
        if (s->name == name)
            return s;
    Log::Warning("[SpriteAtlas] - No sprite \"{0}\" in atlas \"{1}\".", name, m_name);
    return nullptr;
}

bool SpriteAtlas::HasSprite(std::string_view name) const
{
    return std::any_of(m_sprites.begin(), m_sprites.end(), [&](const auto& s) { return s->name == name; });
}

}  // namespace Snow
