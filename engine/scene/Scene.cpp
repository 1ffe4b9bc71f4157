#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <stdexcept>

namespace Snow
{

namespace
{
Scene* g_current = nullptr;

std::map<std::string, SceneBuilder, std::less<>>& SceneBuilders()
{
    static std::map<std::string, SceneBuilder, std::less<>> builders;
    return builders;
}
}  // namespace

Scene::Scene() : m_previousCurrent(g_current) { g_current = this; }

Scene::~Scene()
{
    // Objects go first so that their hooks still find the systems; a hook that makes new objects
    // while the scene dies gets a few rounds, then the rest is freed without hooks.
    m_objects.DestroyAll();
    m_routines.Clear();
    m_objects.Free();
    // Systems in reverse order of creation: later ones may depend on earlier ones.
    m_systems.Clear();
    if (g_current == this)
        g_current = m_previousCurrent;
}

Scene& Scene::Current()
{
    assert(g_current && "no scene is alive");
    return *g_current;
}

Scene* Scene::CurrentOrNull() { return g_current; }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) { return m_objects.Create(std::move(name), parent); }

SceneObject* Scene::Instantiate(std::string_view path, Transform* parent)
{
    const TemplateBuilder* builder = Resources::FindTemplate(path);
    if (!builder)
        return nullptr;
    SceneObject* root = nullptr;
    {
        BuildScope scope(*this);
        root = (*builder)(*this);
        if (root)
            root->m_templatePath = path;
        if (root && parent)
            root->GetTransform().SetParent(parent, false);
    }
    return root;
}

void Scene::Destroy(SceneObject* object) { m_objects.Destroy(object); }

void Scene::DestroyImmediate(SceneObject* object)
{
    if (!object)
        return;
    m_objects.DestroyNow(object);
}

void Scene::MarkPersistent(SceneObject* object) { m_objects.MarkPersistent(object); }

void Scene::RegisterScene(std::string name, SceneBuilder builder) { SceneBuilders()[std::move(name)] = std::move(builder); }

bool Scene::HasScene(std::string_view name) { return SceneBuilders().count(name) > 0; }

void Scene::LoadScene(std::string_view name) { m_pendingSceneLoad = name; }

bool Scene::LoadSceneNow(std::string_view name)
{
    auto& builders = SceneBuilders();
    auto it = builders.find(name);
    if (it == builders.end())
    {
        Log::Error("Scene \"{}\" does not exist", name);
        return false;
    }
    m_objects.DestroyTransient();
    m_activeSceneName = it->first;
    SceneBuilder builder = it->second;
    BuildScope scope(*this);
    Lifecycle::Guard([&] { builder(*this); });
    return true;
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const { m_objects.GetRoots(out); }

Scene::BuildScope::BuildScope(Scene& scene) : m_scene(scene) { m_scene.m_lifecycle.BeginBuild(); }

Scene::BuildScope::~BuildScope() { m_scene.m_lifecycle.EndBuild(); }

void Scene::RegisterComponent(Component* c)
{
    m_objects.Add(c);
    m_lifecycle.Register(c);
}

void Scene::RunPendingStarts() { m_lifecycle.RunPendingStarts(); }

void Scene::RunPhysicsTicks(float dt) { m_lifecycle.RunPhysicsTicks(dt); }

void Scene::RunTicks(float dt) { m_lifecycle.RunTicks(dt); }

void Scene::RunLateTicks(float dt) { m_lifecycle.RunLateTicks(dt); }

void Scene::StartRoutine(Component& owner, Routine routine) { m_routines.Start(owner, std::move(routine)); }

void Scene::StopRoutines(const Component& owner) { m_routines.Stop(owner); }

void Scene::RunRoutines(float dt) { m_routines.RunFrame(dt); }

void Scene::RunEndOfFrame()
{
    m_routines.RunEndOfFrame();
    m_objects.FlushDestroys();
    if (!m_pendingSceneLoad.empty())
    {
        std::string name;
        name.swap(m_pendingSceneLoad);
        LoadSceneNow(name);
    }
    m_objects.CompactIfNeeded();
}

}  // namespace Snow
