/*
 * Puts one face on a scene's objects, component lifecycle, routines, systems and loading, with
 * most calls passed straight to the part that does the work. Scenes also form a chain through
 * g_current: the newest becomes current and hands the place back when it ends. Work put off during
 * a frame is settled in RunEndOfFrame.
 */
#include "engine/scene/Scene.h"

#include "engine/core/SessionState.h"

#include <cassert>
#include <utility>

namespace Snow
{

namespace
{
Scene* g_current = nullptr;
[[maybe_unused]] const bool kKeptPerSession = (SessionState::Keep(g_current), true);
}  // namespace

// Members are constructed before the body runs, so g_current still names the earlier scene while
// they are built.
Scene::Scene() : m_previousCurrent(g_current) { g_current = this; }

Scene::~Scene()
{
    // Objects go first so that their hooks still find the systems; a hook that makes new objects
    // while the scene dies gets a few rounds, then the rest is freed without hooks.
    m_objects.MarkDying();
    m_objects.DestroyAll();
    // Destroying a coroutine frame runs the destructors of its locals, which may still point at
    // objects, so routines end before the objects are freed.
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

SceneObject* Scene::Instantiate(std::string_view path, Transform* parent) { return m_loader.Instantiate(path, parent); }

void Scene::Destroy(SceneObject* object) { m_objects.Destroy(object); }

void Scene::DestroyImmediate(SceneObject* object)
{
    if (!object)
        return;
    m_objects.DestroyNow(object);
}

void Scene::MarkPersistent(SceneObject* object) { m_objects.MarkPersistent(object); }

void Scene::RegisterScene(std::string name, SceneBuilder builder) { SceneLoader::Register(std::move(name), std::move(builder)); }

bool Scene::HasScene(std::string_view name) { return SceneLoader::Has(name); }

// Only one name is kept, so a second request in the same frame replaces the first.
void Scene::LoadScene(std::string_view name) { m_loader.Request(name); }

bool Scene::LoadSceneNow(std::string_view name) { return m_loader.LoadNow(name); }

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const { m_objects.GetRoots(out); }

Scene::BuildScope::BuildScope(Scene& scene) : m_scene(scene) { m_scene.m_lifecycle.BeginBuild(); }

Scene::BuildScope::~BuildScope() { m_scene.m_lifecycle.EndBuild(); }

void Scene::RegisterComponent(Component* c)
{
    // Register may run creation hooks at once, so the component must already be in the object
    // store.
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
    // Routines run first, so an object they destroy or a scene they request is handled in this
    // same call.
    m_routines.RunEndOfFrame();
    m_objects.FlushDestroys();
    m_loader.RunPending();
    m_objects.CompactIfNeeded();
}

}  // namespace Snow
