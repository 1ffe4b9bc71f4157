#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

#include <memory>
#include <string>

namespace Snow
{

class Texture;

/// A named part of a UI atlas texture. The texture is the renderer's; the atlas only hands it on.
struct UISprite
{
    std::string name;
    /// The atlas texture, once the content or the renderer has painted one; null before.
    std::shared_ptr<Texture> texture;
    /// An id for backends that track textures by number; 0 when unused.
    int textureId = 0;
    /// Where the sprite lies in the texture. [Units: texture pixels, origin bottom-left]
    Rect rect;
    /// The same rectangle in 0..1 texture coordinates (v up from the bottom row).
    Rect uv;

    Vector2 Size() const { return {rect.width, rect.height}; }
};

/// Sprites are shared between the atlas and the images showing them, so an image never dangles.
using SpritePtr = std::shared_ptr<const UISprite>;

}  // namespace Snow
