#include "game/content/ContentRegistry.h"

#include "engine/scene/Resources.h"
#include "game/base/WiringCheck.h"

#include <utility>

namespace
{
std::vector<std::string>& TemplateNames()
{
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string>& SceneNames()
{
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void ContentRegistry::RegisterTemplate(std::string path, Snow::TemplateBuilder builder)
{
    TemplateNames().push_back(path);
    Snow::Resources::RegisterTemplate(
        path,
        [path, build = std::move(builder)](Snow::Scene& scene) -> Snow::SceneObject*
        {
            Snow::SceneObject* root = build(scene);
            if (root)
                WiringCheck::Template(*root, path);
            return root;
        });
}

void ContentRegistry::RegisterScene(std::string name, Snow::SceneBuilder builder)
{
    SceneNames().push_back(name);
    Snow::Scene::RegisterScene(name,
                               [name, build = std::move(builder)](Snow::Scene& scene)
                               {
                                   build(scene);
                                   WiringCheck::Scene(scene, name);
                               });
}

const std::vector<std::string>& ContentRegistry::Templates()
{
    return TemplateNames();
}

const std::vector<std::string>& ContentRegistry::Scenes()
{
    return SceneNames();
}
