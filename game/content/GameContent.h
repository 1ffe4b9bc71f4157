#pragma once

#include <memory>

namespace Snow
{
class Material;
}

/// Registers the game's scenes, templates and layer table with the engine. Call once before loading a scene.
void RegisterGameContent();

/// The one material shared by every tree model ("TreeRoot"): the level start recolours it through "_Color"
/// and "_SColor", which recolours every placed tree at once. Tree templates must draw with this instance.
std::shared_ptr<Snow::Material> GetTreeMaterial();
