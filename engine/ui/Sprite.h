#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

#include <memory>
#include <string>

namespace Snow
{

/// A named part of an atlas texture. The texture itself is the renderer's: the atlas only knows its id.
struct Sprite
{
    std::string name;
    /// The renderer's id of the atlas texture; 0 until one is assigned.
    int textureId = 0;
    /// Where the sprite lies in the texture. [Units: texture pixels, origin bottom-left]
    Rect rect;
    /// The same rectangle in 0..1 texture coordinates.
    Rect uv;

    Vector2 Size() const { return {rect.width, rect.height}; }
};

/// Sprites are shared between the atlas and the images showing them, so an image never dangles.
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Snow
