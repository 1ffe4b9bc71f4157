#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Snow
{

class Lifecycle;
class Scene;
class Transform;

/// Owns the scene's objects and keeps its components in creation order; destroys an object and its subtree
/// at once or, queued, at the end of the frame. The dead stay allocated until the next compaction.
class SceneObjects
{
public:
    SceneObjects(Scene& scene, Lifecycle& lifecycle) : m_scene(scene), m_lifecycle(lifecycle) {}
    SceneObjects(const SceneObjects&) = delete;
    SceneObjects& operator=(const SceneObjects&) = delete;

    /// A new empty object, active, as a root or under `parent`.
    SceneObject* Create(std::string name, Transform* parent);
    /// A component just attached to one of the objects joins the creation order.
    void Add(Component* c);
    /// Marks the object and its subtree and queues it for the end of the frame.
    void Destroy(SceneObject* object);
    /// Destroys the object and its subtree now: disable and destroy hooks, then their lifetimes end.
    void DestroyNow(SceneObject* root);
    /// The queued destroys, including those the destroy hooks queue.
    void FlushDestroys();
    /// Destroys at once every root not marked persistent (a scene load).
    void DestroyTransient();
    /// Destroys every object with its hooks (tear-down); objects that hooks make meanwhile get a few rounds.
    void DestroyAll();
    /// The scene itself is going: from now on the finds find nothing.
    void MarkDying() { m_dying = true; }
    /// Frees whatever is left, without hooks.
    void Free();
    /// Drops the dead from every list, if any died since the last time.
    void CompactIfNeeded()
    {
        if (m_needsCompact)
            Compact();
    }
    void Compact();

    void MarkPersistent(SceneObject* object);
    void GetRoots(std::vector<SceneObject*>& out) const;

    template <typename T>
    T* FindFirstActive() const
    {
        // A dying scene has nothing left to find; searching anyway made every hook that looks for a singleton
        // walk all the components while thousands of them went.
        if (m_dying)
            return nullptr;
        for (Component* c : m_components)
            if (c && !c->m_destroyed && c->m_owner->ActiveInHierarchy())
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        return nullptr;
    }
    template <typename T>
    void FindAllActive(std::vector<T*>& out) const
    {
        for (Component* c : m_components)
            if (c && c->m_live)
                if (auto* t = dynamic_cast<T*>(c))
                    out.push_back(t);
    }

    std::size_t ObjectCount() const { return m_liveObjects; }
    std::size_t ComponentCount() const { return m_liveComponents; }

private:
    struct DestroyScratch
    {
        std::vector<SceneObject*> subtree;
        std::vector<SceneObject*> stack;
    };

    Scene& m_scene;
    Lifecycle& m_lifecycle;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;
    std::vector<SceneObject*> m_destroyQueue;
    std::size_t m_liveObjects = 0;
    std::size_t m_liveComponents = 0;
    bool m_needsCompact = false;
    bool m_dying = false;
    // OnDestroy may destroy further objects at once; each depth has buffers of its own, reused across
    // frames. A deque so deeper buffers never move shallower ones.
    std::deque<DestroyScratch> m_destroyScratch;
    std::size_t m_destroyDepth = 0;
    std::vector<SceneObject*> m_destroyMarkScratch;
};

}  // namespace Snow
