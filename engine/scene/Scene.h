#pragma once

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneObjects.h"
#include "engine/scene/System.h"
#include "engine/scene/SystemRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Snow
{

/// The running scene, the one face of its parts: the objects (`SceneObjects`), the components' lifecycle
/// and hooks (`Lifecycle`), the resumable routines (`RoutineScheduler`), the engine systems
/// (`SystemRegistry`) and scene loading (`SceneLoader`). One scene is current at a time; engine services and
/// singletons reach it through `Scene::Current()`.
class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene made last and still alive. Asserting use: there must be one.
    static Scene& Current();
    static Scene* CurrentOrNull();

    /// A new empty object, active, as a root or under `parent` (local placement zero).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Runs the template registered under `path`; null when there is none. Creation hooks of the new
    /// objects run after the whole template is built.
    SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    /// Switches on an object that was switched off inside a build (a `BuildScope`) before its components
    /// were created; they are created now, in the order they were added, and take their place in the
    /// frame's order as if the object had just been made. A pool fills itself ahead of need this way.
    void ActivateUncreated(SceneObject& object) { m_lifecycle.ActivateUncreated(object); }
    /// Destroys the object and everything below it at the end of the frame.
    void Destroy(SceneObject* object);
    /// Destroys now, hooks included. For scene loads and tear-down; inside a frame prefer `Destroy`.
    void DestroyImmediate(SceneObject* object);
    /// The object's root will survive scene loads.
    void MarkPersistent(SceneObject* object);

    /// Registers a scene builder by name ("Startup", "MainGame").
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    /// Loads at the end of the current frame: destroys every object not marked persistent, then builds.
    void LoadScene(std::string_view name);
    /// Loads at once; false (with an error line) when no scene has that name.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return m_loader.ActiveName(); }

    /// First component of type T on an object active in the hierarchy, in creation order; null if none.
    template <typename T>
    T* FindFirstActive() const
    {
        return m_objects.FindFirstActive<T>();
    }

    /// Every live component of type T (enabled, on an active object), in creation order.
    template <typename T>
    void FindAllActive(std::vector<T*>& out) const
    {
        m_objects.FindAllActive(out);
    }

    /// Makes the engine system T with `T(Scene&)`; once per type (a second call returns the first).
    /// The engine makes its systems itself, in the order the frame runs them; a scene made without an
    /// engine (benchmarks, tools) adds the ones it uses.
    template <typename T>
    T& AddSystem()
    {
        return m_systems.Add<T>(*this);
    }
    /// The engine system of type T. It never makes one: a scene without T is a wiring fault, reported
    /// with the type's name.
    template <typename T>
    T& GetSystem() const
    {
        return m_systems.Get<T>();
    }
    template <typename T>
    T* FindSystem() const
    {
        return m_systems.Find<T>();
    }

    /// The scene's systems in the order they were made (for tools and tests).
    void GetSystemTypes(std::vector<std::type_index>& out) const { m_systems.GetTypes(out); }

    /// While alive, creation hooks of new components wait until the outermost scope ends.
    class BuildScope
    {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& m_scene;
    };

    /// Engine only: the stages of a frame, in the order `Engine::Tick` calls them.
    void RunPendingStarts();
    void RunPhysicsTicks(float dt);
    void RunTicks(float dt);
    void RunRoutines(float dt);
    void RunLateTicks(float dt);
    void RunEndOfFrame();

    /// Engine only: routines.
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);

    size_t ObjectCount() const { return m_objects.ObjectCount(); }
    size_t ComponentCount() const { return m_objects.ComponentCount(); }
    /// Every root object in creation order (for tools and tests).
    void GetRootObjects(std::vector<SceneObject*>& out) const;

private:
    friend class SceneObject;
    friend class Component;

    void RegisterComponent(Component* c);

    // Lifecycle before the objects: the objects' destroy runs its hooks.
    Lifecycle m_lifecycle;
    SceneObjects m_objects{*this, m_lifecycle};
    SystemRegistry m_systems;
    RoutineScheduler m_routines;
    SceneLoader m_loader{*this, m_objects};
    Scene* m_previousCurrent = nullptr;
};

}  // namespace Snow
