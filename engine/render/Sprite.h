#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace Snow
{

/// A named rectangle of a texture, with the pivot it is placed by and its pixels-per-unit scale.
struct Sprite
{
    std::string name;
    std::shared_ptr<Texture> texture;
    /// Pixels of the texture, origin at the texture's top-left corner.
    Rect rect;
    /// Point of the rectangle placed at the position, 0..1 from the bottom-left; the centre by default.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    /// A sprite covering a whole texture.
    static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture,
                                          float pixelsPerUnit = 100.0f);
    /// Texture coordinates of the rectangle: (u0, v0, u1, v1) with v = 0 at the top row.
    Vector4 UVRect() const;
    /// Size in world units (rect / pixels per unit).
    Vector2 WorldSize() const;
};

}  // namespace Snow
