#pragma once

namespace Snow
{
class Scene;
}

/// The start-up scene: the maker's logo on a plain background and the fade overlay that carries into the
/// game scene.
void BuildStartupScene(Snow::Scene& scene);
