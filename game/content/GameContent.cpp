#include "game/content/ContentRegistry.h"
#include "game/content/GameContent.h"

#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/base/Consts.h"
#include "game/content/BoardScene.h"
#include "game/content/MainGameScene.h"
#include "game/content/ObjectTemplates.h"
#include "game/content/RankingScene.h"
#include "game/content/StartupScene.h"
#include "game/content/UiTemplates.h"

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

void RegisterGameContent()
{
    static bool registered = false;
    if (registered)
        return;
    // The flag goes up before the work starts, so a repeated or nested call returns at once and
    // nothing is registered twice.
    registered = true;
    DefineLayers();
    RegisterObjectTemplates();
    RegisterWindowTemplates();
    ContentRegistry::RegisterScene("Startup", BuildStartupScene);
    ContentRegistry::RegisterScene(std::string(Consts::Scene::MainGame), BuildMainGameScene);
    ContentRegistry::RegisterScene("Board", BuildBoardScene);
    RegisterRankingScene();
}
