#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Snow
{

class Scene;

/// An entity of the running scene: name, own active flag, tag, physics layer, instance id, transform
/// and components. Owned by its scene; destroy it through `Scene::Destroy`.
class SceneObject
{
public:
    SceneObject(Scene& scene, std::string name, int instanceId);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& GetScene() const { return m_scene; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Unique for the life of the process.
    int GetInstanceID() const { return m_instanceId; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Switches the own flag; components below follow the active-in-hierarchy flag (enable/disable hooks).
    void SetActive(bool active);
    /// From now on each switch-off of the own flag adds one to `*counter` (null: no longer). For an owner
    /// of many objects, as a pool, that must know when one may have come free without looking at them all.
    void CountSwitchOffs(std::uint32_t* counter) { m_switchOffs = counter; }

    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string_view tag) { m_tag = tag; }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    /// Physics layer index, see `Layers`. [Limits: 0 <= value < 32]
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer);

    /// Adds a component; its creation hooks run now, or when the object is first active, or at the end of
    /// the template build in progress.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->m_hooks = Component::HooksOf<T>();
        Attach(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }

    template <typename T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    }

    /// First T on this object or below it, depth first; inactive objects only with `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_transform.Children())
            if (T* t = child->GetSceneObject().template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        GetComponents(out);
        for (Transform* child : m_transform.Children())
            child->GetSceneObject().GetComponentsInChildren(out, includeInactive);
    }

    /// First T on this object or above it.
    template <typename T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &m_transform; t; t = t->GetParent())
            if (T* c = t->GetSceneObject().template GetComponent<T>())
                return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    /// The resource path of the template this object is the root of ("UI/StartUI"); empty otherwise.
    const std::string& TemplatePath() const { return m_templatePath; }

    /// Destroy was requested; the object goes at the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }
    const Lifetime& GetLifetime() const { return m_lifetime; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneObjects;
    friend class SceneLoader;
    friend class Lifecycle;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void CollectHierarchyChanges(bool parentActive, std::vector<SceneObject*>& changed);

    Scene& m_scene;
    std::string m_name;
    int m_instanceId;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    std::string m_templatePath;
    int m_layer = 0;
    std::uint32_t* m_switchOffs = nullptr;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    bool m_persistent = false;
    Lifetime m_lifetime;
};

}  // namespace Snow
