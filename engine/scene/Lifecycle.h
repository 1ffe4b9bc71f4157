#pragma once

#include "engine/core/Log.h"
#include "engine/scene/HookList.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <vector>

namespace Snow
{

class Component;
class SceneObject;

/// The components' lifecycle flags and hooks: creation (held back while a template or scene builds),
/// enable and disable as components become live or stop being live, the start queue, the frame-hook passes
/// in creation order, and the disable and destroy hooks of objects going away.
class Lifecycle
{
public:
    Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    /// Hooks are game code: an exception in one is logged and the frame goes on, as the engine promises.
    template <typename F>
    static void Guard(F&& f)
    {
        try
        {
            f();
        }
        catch (const std::exception& e)
        {
            Log::Exception(e);
        }
    }

    /// A new component takes its place in the creation order; its creation hooks run now, or when the
    /// outermost build ends.
    void Register(Component* c);
    /// Builds nest; creation hooks of components made inside wait until the outermost one ends.
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();
    /// The component's enabled flag or its object's activity changed: live state and hooks follow.
    void SyncLive(Component* c);
    /// The component paused or resumed its tick: the tick list follows.
    void SyncHooks(Component* c) { RefreshHooks(c); }
    /// The object's own flag or its parent changed: the subtree takes its new activity, flags first, hooks after.
    void RefreshActive(SceneObject& object);
    /// Switches on an object made switched off inside a build, before its components were created: they
    /// are created now, in the order they were added, as at the end of that build. For objects made ahead
    /// of need (a pool filled before play), so that their creation hooks and their place in the frame's
    /// order are those of an object made when it is first used.
    void ActivateUncreated(SceneObject& object);
    /// The objects are going: their components stop being live (disable hooks), then get their destroy hooks.
    void Retire(const std::vector<SceneObject*>& subtree);
    /// Drops destroyed components from the start queue.
    void Compact();

    void RunPendingStarts();
    void RunPhysicsTicks(float dt);
    void RunTicks(float dt);
    void RunLateTicks(float dt);

private:
    void Awaken(Component* c);
    void RefreshHooks(Component* c);
    void QueueStart(Component* c);
    static void CollectUncreated(SceneObject& object, std::vector<Component*>& out);

    std::vector<Component*> m_startQueue;
    HookList m_tickList{0};
    HookList m_lateTickList{1};
    HookList m_physicsTickList{2};
    std::uint64_t m_nextOrder = 0;
    std::vector<Component*> m_pendingCreate;
    int m_buildDepth = 0;
    // Activation changes nest (a hook may switch other objects); one reused buffer per depth keeps pooled
    // get/recover free of allocations. A deque so deeper buffers never move shallower ones.
    std::deque<std::vector<SceneObject*>> m_activationScratch;
    std::size_t m_activationDepth = 0;
    std::vector<Component*> m_uncreated;
    std::deque<std::vector<Component*>> m_creating;
    std::size_t m_creatingDepth = 0;
};

}  // namespace Snow
