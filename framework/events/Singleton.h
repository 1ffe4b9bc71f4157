#pragma once

#include "engine/core/Log.h"
#include "engine/core/SessionState.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "framework/events/TypeName.h"

#include <mutex>

namespace Quarn
{

/// The single live instance of a component type T, made on first use on its own scene object
/// "[Singleton] - T" that survives scene loads. The holder never searches the scene: a T placed by hand
/// is not found. After the object is destroyed the next access makes a fresh one.
template <typename T>
class Singleton
{
public:
    Singleton() = delete;

    /// The instance, created on first access (and logged as "[Singleton] - "T" has set up.").
    static T* Instance()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_instance)
        {
            // Each session of the game has its own managers.
            [[maybe_unused]] static const bool kept = (Snow::SessionState::Keep(s_instance), true);
            const std::string typeName = ShortTypeName<T>();
            Snow::Scene& scene = Snow::Scene::Current();
            Snow::SceneObject* obj = scene.CreateObject(fmt::format("[Singleton] - {0}", typeName));
            scene.MarkPersistent(obj);
            s_instance = obj->AddComponent<T>();
            Snow::Log::Info("[Singleton] - \"{0}\" has set up.", typeName);
        }
        return s_instance.Get();
    }

    /// Whether a live instance exists. Takes no lock.
    static bool Has() { return static_cast<bool>(s_instance); }

    /// Destroys the instance's scene object at once; the next access makes a new one. Takes no lock.
    static void Remove()
    {
        if (T* t = s_instance.Get())
        {
            t->GetSceneObject().GetScene().DestroyImmediate(&t->GetSceneObject());
            s_instance.Reset();
        }
    }

private:
    static inline std::mutex s_lock;
    static inline Snow::Ref<T> s_instance;
};

/// The scene-resident singleton convention: `Instance()` finds the first active component of the type in
/// the loaded scenes, remembers it until it is destroyed, never creates anything and takes no lock.
/// Derive as `class MainGameMgr : public Snow::Component, public Quarn::SceneSingleton<MainGameMgr>`.
template <typename T>
class SceneSingleton
{
public:
    static T* Instance()
    {
        if (!s_instance)
        {
            [[maybe_unused]] static const bool kept = (Snow::SessionState::Keep(s_instance), true);
            if (Snow::Scene* scene = Snow::Scene::CurrentOrNull())
                s_instance = scene->FindFirstActive<T>();
        }
        return s_instance.Get();
    }

private:
    static inline Snow::Ref<T> s_instance;
};

}  // namespace Quarn
