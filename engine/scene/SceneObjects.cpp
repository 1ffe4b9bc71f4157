/*
 * Creates objects and destroys them in two steps: `DestroyNow` runs the hooks and ends the
 * lifetimes, and `Compact` later frees the memory, so a pointer held in between can still be asked
 * whether its object is alive. `Destroy` only marks and queues; `FlushDestroys` hands the queue
 * on. The counts follow the living, so they drop before the memory goes.
 */
#include "engine/scene/SceneObjects.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Transform.h"

#include <atomic>
#include <utility>

namespace Snow
{

namespace
{
// Shared by all scenes, so ids do not repeat between them; the first is 1.
std::atomic<int> g_nextInstanceId{1};
}  // namespace

SceneObject* SceneObjects::Create(std::string name, Transform* parent)
{
    auto obj = std::make_unique<SceneObject>(m_scene, std::move(name), g_nextInstanceId.fetch_add(1));
    SceneObject* raw = obj.get();
    m_objects.push_back(std::move(obj));
    ++m_liveObjects;
    if (parent)
        raw->GetTransform().SetParent(parent, false);
    return raw;
}

void SceneObjects::Add(Component* c)
{
    m_components.push_back(c);
    ++m_liveComponents;
}

void SceneObjects::Destroy(SceneObject* object)
{
    // Since the whole subtree is marked below, asking again for the object or for a child of it
    // queues nothing more.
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

void SceneObjects::FlushDestroys()
{
    while (!m_destroyQueue.empty())
    {
        std::vector<SceneObject*> queue;
        // Hooks may queue more while this batch is walked, so the batch is swapped out first; the
        // outer loop runs until no hook has added any.
        queue.swap(m_destroyQueue);
        for (SceneObject* o : queue)
        {
            // Skip objects already freed as part of an earlier root in this flush.
            if (o->GetLifetime().Alive())
                DestroyNow(o);
        }
    }
}

void SceneObjects::DestroyNow(SceneObject* root)
{
    if (!root || !root->GetLifetime().Alive())
        return;
    // One set of buffers per nesting depth: the outermost call uses index 0, a destroy made by one
    // of its hooks uses index 1.
    if (m_destroyScratch.size() <= m_destroyDepth)
        m_destroyScratch.emplace_back();
    std::vector<SceneObject*>& subtree = m_destroyScratch[m_destroyDepth].subtree;
    std::vector<SceneObject*>& stack = m_destroyScratch[m_destroyDepth].stack;
    // Raised before the hooks run, because `subtree` is still read after them and a nested call
    // must not overwrite it.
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
        // Pushed in reverse because the stack pops the last one first: children A, B go on as B, A
        // and are visited as A, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetSceneObject());
    }
    // Hooks run while the subtree is still linked and its lifetimes have not ended.
    m_lifecycle.Retire(subtree);

    // Only the root has a parent that lives on; links inside the subtree are simply cleared below,
    // children before parents.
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

void SceneObjects::DestroyTransient()
{
    // Hooks may create objects and so change `m_objects`, hence the separate list. A root that an
    // earlier hook already destroyed is still allocated, and `DestroyNow` turns it away.
    std::vector<SceneObject*> roots;
    GetRoots(roots);
    for (SceneObject* r : roots)
        if (!r->m_persistent)
            DestroyNow(r);
    Compact();
}

void SceneObjects::DestroyAll()
{
    // Each round picks up the roots made by the hooks of the round before. Whatever appears in the
    // fourth is left for `Free`.
    for (int round = 0; round < 4; ++round)
    {
        std::vector<SceneObject*> roots;
        GetRoots(roots);
        if (roots.empty())
            break;
        for (SceneObject* r : roots)
            DestroyNow(r);
        Compact();
    }
}

void SceneObjects::Free()
{
    m_objects.clear();
    m_components.clear();
}

void SceneObjects::Compact()
{
    // Components leave the lists before their objects are freed: the test reads through raw
    // pointers, which would dangle once the owning object was gone.
    std::erase_if(m_components, [](const Component* c) { return c->m_destroyed; });
    m_lifecycle.Compact();
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return !o->GetLifetime().Alive(); });
    m_needsCompact = false;
}

void SceneObjects::MarkPersistent(SceneObject* object)
{
    // The flag goes on the root, where `DestroyTransient` looks for it, so marking a child keeps
    // its whole tree.
    if (object)
        object->GetTransform().Root().GetSceneObject().m_persistent = true;
}

void SceneObjects::GetRoots(std::vector<SceneObject*>& out) const
{
    // The dead have their parent cleared and would pass for roots until the sweep, hence the
    // lifetime test. Results are added to `out`, which is not emptied first.
    for (const auto& o : m_objects)
        if (o && !o->GetTransform().GetParent() && o->GetLifetime().Alive())
            out.push_back(o.get());
}

}  // namespace Snow
