#include "game/content/GameContent.h"

#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/flow/Consts.h"

#include <string>

namespace
{
void DefineLayers()
{
    // "Player" and "RescuePlayer" carry the avatars' models; "HideUI" holds hidden windows.
    Snow::Layers::Define(8, "Player");
    Snow::Layers::Define(9, "RescuePlayer");
    Snow::Layers::Define(10, "Obstacle");
    Snow::Layers::Define(11, "Ground");
    Snow::Layers::Define(12, "HideUI");
}
}  // namespace

std::shared_ptr<Snow::Material> GetTreeMaterial()
{
    static const std::shared_ptr<Snow::Material> material = [] {
        auto m = std::make_shared<Snow::Material>(Snow::ShaderKind::Toon, "Tree");
        m->SetColor("_Color", Snow::Color::FromBytes(64, 150, 96));
        m->SetColor("_SColor", Snow::Color::FromBytes(30, 84, 72));
        return m;
    }();
    return material;
}

void RegisterGameContent()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    DefineLayers();
    Snow::Scene::RegisterScene("Startup", [](Snow::Scene&) {});
    Snow::Scene::RegisterScene(std::string(Consts::Scene::MainGame), [](Snow::Scene&) {});
}
