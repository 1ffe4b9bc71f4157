/*
 * Builds sprites and converts their pixel rectangle into texture coordinates and world units,
 * reading a scale of zero or less as 100 pixels per unit.
 */
#include "engine/render/Sprite.h"

namespace Snow
{

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture,
                                       float pixelsPerUnit)
{
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Must come before the move below, which empties texture.
    if (texture)
        s->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

Vector4 Sprite::UVRect() const
{
    if (!texture)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // In a 128 x 64 texture, a 32 x 64 rectangle at x = 32 gives (0.25, 0, 0.5, 1).
    return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

Vector2 Sprite::WorldSize() const
{
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return {rect.width / ppu, rect.height / ppu};
}

}  // namespace Snow
