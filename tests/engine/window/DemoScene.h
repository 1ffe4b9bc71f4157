#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace SnowTest
{

/// A small ski scene for drawn-frame tests: snow ground, banks, trees, a gate, a crowd of skiers.
struct DemoScene
{
    Snow::SceneObject* camera = nullptr;
    std::vector<Snow::SceneObject*> skiers;
    Snow::Vector3 crowdCentre{0.0f};
};

/// Builds the scene with `crowd` skiers around (0, 0, crowdZ). The camera looks back up the slope.
DemoScene BuildDemoScene(Snow::Scene& scene, int crowd, float crowdZ = 0.0f);

}  // namespace SnowTest
