#pragma once

#include "engine/core/Math.h"

#include <memory>

namespace Snow
{
class Mesh;
class MeshBuilder;
class Scene;
class Transform;
}  // namespace Snow

/// The dressing of the slope: sun, fog and sky, the snow of the ground, and the banks along both sides with
/// their trees and rocks. Purely decorative: nothing here collides or is tagged, and the meshes are built
/// once per process and shared by every level.
namespace Scenery
{
/// Sun, fog and sky of the slope for the scene's renderer.
void ApplySlopeLook(Snow::Scene& scene);

/// Flat snow for the ground, `width` across x and `length` along z around `centerZ`, shading toward packed
/// snow at the banks so the slope's edges read even where the banks are off screen. [Units: world units]
std::shared_ptr<Snow::Mesh> SnowGroundMesh(float width, float length, float centerZ);

/// Dresses a bank: snow drifts, conifers and rocks in a few long static meshes under `bank`, whose origin is
/// the screen edge at the start of the course, `height` above the ground. `side` is +1 for the bank on
/// world +x and -1 for the one on world -x; the dressing reaches `length` along +z. [Units: world units]
void DressBank(Snow::Scene& scene, Snow::Transform& bank, float side, float height, float length);

/// One low-poly conifer about 2 tall at scale 1: its tiers into `leaves` (white, for the theme's tree
/// material to colour), its trunk and the snow on its tiers into `painted` (vertex colours).
void AddConifer(Snow::MeshBuilder& leaves, Snow::MeshBuilder& painted, const Snow::Matrix4& placement);
}  // namespace Scenery
