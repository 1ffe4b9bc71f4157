#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <map>
#include <stdexcept>

namespace Snow
{

namespace
{
Scene* g_current = nullptr;
std::atomic<int> g_nextInstanceId{1};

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
    for (int round = 0; round < 4; ++round)
    {
        std::vector<SceneObject*> roots;
        GetRootObjects(roots);
        if (roots.empty())
            break;
        for (SceneObject* r : roots)
            DestroyNow(r);
        Compact();
    }
    m_routines.Clear();
    m_objects.clear();
    m_components.clear();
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

SceneObject* Scene::CreateObject(std::string name, Transform* parent)
{
    auto obj = std::make_unique<SceneObject>(*this, std::move(name), g_nextInstanceId.fetch_add(1));
    SceneObject* raw = obj.get();
    m_objects.push_back(std::move(obj));
    ++m_liveObjects;
    if (parent)
        raw->GetTransform().SetParent(parent, false);
    return raw;
}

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

void Scene::Destroy(SceneObject* object)
{
    if (!object || object->m_destroyRequested)
        return;
    std::vector<SceneObject*>& stack = m_destroyMarkScratch;
    stack.clear();
    stack.push_back(object);
    while (!stack.empty())
    {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->m_destroyRequested = true;
        for (Transform* c : o->GetTransform().Children())
            stack.push_back(&c->GetSceneObject());
    }
    m_destroyQueue.push_back(object);
}

void Scene::DestroyImmediate(SceneObject* object)
{
    if (!object)
        return;
    DestroyNow(object);
}

void Scene::MarkPersistent(SceneObject* object)
{
    if (object)
        object->GetTransform().Root().GetSceneObject().m_persistent = true;
}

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
    std::vector<SceneObject*> roots;
    GetRootObjects(roots);
    for (SceneObject* r : roots)
        if (!r->m_persistent)
            DestroyNow(r);
    Compact();
    m_activeSceneName = it->first;
    SceneBuilder builder = it->second;
    BuildScope scope(*this);
    Lifecycle::Guard([&] { builder(*this); });
    return true;
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const
{
    for (const auto& o : m_objects)
        if (o && !o->GetTransform().GetParent() && o->GetLifetime().Alive())
            out.push_back(o.get());
}

Scene::BuildScope::BuildScope(Scene& scene) : m_scene(scene) { m_scene.m_lifecycle.BeginBuild(); }

Scene::BuildScope::~BuildScope() { m_scene.m_lifecycle.EndBuild(); }

void Scene::RegisterComponent(Component* c)
{
    m_components.push_back(c);
    ++m_liveComponents;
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
    FlushDestroys();
    if (!m_pendingSceneLoad.empty())
    {
        std::string name;
        name.swap(m_pendingSceneLoad);
        LoadSceneNow(name);
    }
    if (m_needsCompact)
        Compact();
}

void Scene::FlushDestroys()
{
    while (!m_destroyQueue.empty())
    {
        std::vector<SceneObject*> queue;
        queue.swap(m_destroyQueue);
        for (SceneObject* o : queue)
        {
            // Skip objects already freed as part of an earlier root in this flush.
            if (o->GetLifetime().Alive())
                DestroyNow(o);
        }
    }
}

void Scene::DestroyNow(SceneObject* root)
{
    if (!root || !root->GetLifetime().Alive())
        return;
    // OnDestroy may destroy further objects at once; each depth has a buffer of its own.
    if (m_destroyScratch.size() <= m_destroyDepth)
        m_destroyScratch.emplace_back();
    std::vector<SceneObject*>& subtree = m_destroyScratch[m_destroyDepth].subtree;
    std::vector<SceneObject*>& stack = m_destroyScratch[m_destroyDepth].stack;
    ++m_destroyDepth;
    subtree.clear();
    stack.clear();
    stack.push_back(root);
    // Depth first, children in order: each object before its subtree.
    while (!stack.empty())
    {
        SceneObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        o->m_destroyRequested = true;
        const auto& ch = o->GetTransform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetSceneObject());
    }
    m_lifecycle.Retire(subtree);

    root->GetTransform().DetachFromParent();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        SceneObject* o = *it;
        for (auto& c : o->m_components)
        {
            c->m_lifetime.End();
            --m_liveComponents;
        }
        o->m_lifetime.End();
        o->m_transform.m_children.clear();
        o->m_transform.m_parent = nullptr;
        --m_liveObjects;
    }
    // The dead stay allocated until the end of the frame's compaction, which drops them from every list
    // in one sweep however many were destroyed.
    m_needsCompact = true;
    --m_destroyDepth;
}

void Scene::Compact()
{
    auto dead = [](const Component* c) { return c->m_destroyed; };
    std::erase_if(m_components, dead);
    m_lifecycle.Compact();
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return !o->GetLifetime().Alive(); });
    m_needsCompact = false;
}

}  // namespace Snow
