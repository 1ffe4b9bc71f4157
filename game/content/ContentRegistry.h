#pragma once

#include "engine/scene/Scene.h"

#include <string>
#include <vector>

/// Registers the game's templates and scenes with the engine, each wrapped so that building it checks the
/// required references of its components (`WiringCheck`), and keeps their names so that a test can build
/// every one of them.
class ContentRegistry
{
public:
    static void RegisterTemplate(std::string path, Snow::TemplateBuilder builder);
    static void RegisterScene(std::string name, Snow::SceneBuilder builder);

    /// Every template and scene registered through here, in registration order.
    static const std::vector<std::string>& Templates();
    static const std::vector<std::string>& Scenes();
};
