/*
 * Keeps scene builders by name in one table for the whole process and runs them at once or at the
 * end of the frame. A load clears out the old objects, records the name and builds inside a scope
 * that holds back creation hooks. Templates are built into the running scene under the same kind
 * of scope.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjects.h"

#include <map>
#include <utility>

namespace Snow
{

namespace
{
// Made on first use, so registration works even during static initialisation. `std::less<>` lets a
// `string_view` be looked up without making a string.
std::map<std::string, SceneBuilder, std::less<>>& SceneBuilders()
{
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}
}  // namespace

// Registering a name again replaces its builder.
void SceneLoader::Register(std::string name, SceneBuilder builder) { SceneBuilders()[std::move(name)] = std::move(builder); }

bool SceneLoader::Has(std::string_view name) { return SceneBuilders().count(name) > 0; }

bool SceneLoader::LoadNow(std::string_view name)
{
    auto& builders = SceneBuilders();
    auto it = builders.find(name);
    if (it == builders.end())
    {
        Log::Error("Scene \"{}\" does not exist", name);
        return false;
    }
    // An unknown name has returned by now, so a failed load destroys nothing.
    m_objects.DestroyTransient();
    m_active = it->first;
    // A copy, so the running builder stays intact if its name is registered again meanwhile.
    SceneBuilder builder = it->second;
    Scene::BuildScope scope(m_scene);
    Lifecycle::Guard([&] { builder(m_scene); });
    return true;
}

void SceneLoader::RunPending()
{
    if (m_pending.empty())
        return;
    std::string name;
    // Emptied before loading, so a request made by a hook or the builder is kept for the next
    // call.
    name.swap(m_pending);
    LoadNow(name);
}

SceneObject* SceneLoader::Instantiate(std::string_view path, Transform* parent)
{
    const TemplateBuilder* builder = Resources::FindTemplate(path);
    if (!builder)
        return nullptr;
    SceneObject* root = nullptr;
    {
        Scene::BuildScope scope(m_scene);
        root = (*builder)(m_scene);
        // `CloneObject` reads this path to build the object again.
        if (root)
            root->m_templatePath = path;
        // Done inside the scope, so creation hooks find the object already under its parent.
        if (root && parent)
            root->GetTransform().SetParent(parent, false);
    }
    return root;
}

}  // namespace Snow
