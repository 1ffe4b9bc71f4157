#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace Snow
{
class Mesh;
}

/// The meshes of a skier's parts that outfits vary, each in the model's own frame (the head from its neck,
/// a leg from its hip, the board on the snow). Vertex colours paint them under a white toon material.
namespace SkierParts
{
/// What is worn on the head.
struct Headgear
{
    enum class Kind
    {
        /// A round helmet, with a stripe of `trim` over the crown.
        Helmet,
        /// A knitted hat with a rim and a bobble of `trim`.
        Beanie,
        /// Bare hair held by a band of `main`; `trim` is the hair.
        Headband,
    };
    Kind kind = Kind::Helmet;
    Snow::Color main = Snow::Color::White();
    Snow::Color trim = Snow::Color::White();
    /// The goggles' lens.
    Snow::Color lens = Snow::Color::FromBytes(255, 150, 40);
};

std::shared_ptr<Snow::Mesh> Head(const Headgear& gear);
std::shared_ptr<Snow::Mesh> Leg(const Snow::Color& trousers, const Snow::Color& boot);
/// A pair of white skis (the renderer's tint colours them).
std::shared_ptr<Snow::Mesh> Skis();
/// One white snowboard under both feet.
std::shared_ptr<Snow::Mesh> Snowboard();
}  // namespace SkierParts
