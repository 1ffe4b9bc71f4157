#pragma once

#include "engine/scene/Ref.h"

#include <concepts>
#include <cstdint>

namespace Snow
{

class SceneObject;
class Transform;
class Collider;
class Routine;

/// A behaviour attached to a scene object. The engine calls the hooks below; each runs in creation order.
///
/// Lifecycle: OnCreate once, when the object is first active in the hierarchy (deferred while a template or
/// scene is being built, so fields set by the builder are in place); OnEnable / OnDisable each time the
/// component becomes live (enabled and active in hierarchy) or stops being live; OnStart once, before the
/// first frame or physics tick after it first became live; OnDestroy when its object is destroyed.
class Component
{
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& GetSceneObject() const { return *m_owner; }
    Transform& GetTransform() const;

    /// The component's own switch; a disabled component receives no ticks.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_live; }

    /// Starts a resumable routine owned by this component; it runs at once up to its first wait.
    /// The routine ends when the component's object is destroyed or deactivated.
    void StartRoutine(Routine routine);
    /// Ends every routine this component started.
    void StopAllRoutines();

    const Lifetime& GetLifetime() const { return m_lifetime; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Tick(float dt);
    virtual void LateTick(float dt);
    virtual void PhysicsTick(float dt);
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Leaves the frame's tick pass (paused) or joins it again, keeping its place in creation order: for a
    /// component with nothing to do until something calls on it, of which a level leaves thousands.
    void SetTickPaused(bool paused) { SetHookPaused(kTick, paused); }
    bool IsTickPaused() const { return (m_paused & kTick) != 0; }
    /// The same for the late tick pass.
    void SetLateTickPaused(bool paused) { SetHookPaused(kLateTick, paused); }

public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneObjects;
    friend class Lifecycle;
    friend class HookList;

    enum HookBits : std::uint8_t
    {
        kTick = 1,
        kLateTick = 2,
        kPhysicsTick = 4,
    };

    SceneObject* m_owner = nullptr;
    Lifetime m_lifetime;
    // The base hooks clear their bit when they run, so the engine stops calling hooks that were not overridden.
    std::uint8_t m_hooks = kTick | kLateTick | kPhysicsTick;
    // Which of the scene's hook lists hold this component (the same bits).
    std::uint8_t m_listed = 0;
    // Place in the scene's creation order; hook lists are sorted by it.
    std::uint64_t m_order = 0;
    bool m_enabled = true;
    bool m_created = false;
    bool m_live = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    // Hooks the component left for now (the same bits as m_hooks).
    std::uint8_t m_paused = 0;
    // Where it last sat in each hook list (a hint the list checks before using).
    std::uint32_t m_hookAt[3] = {0, 0, 0};

    void SetHookPaused(std::uint8_t hook, bool paused);

    // The hooks `T` or a class between it and Component overrides. A component that overrides none of them
    // never joins a hook list: a knocked-out skier's parts start their colliders by the thousand in one
    // frame, and each would otherwise be put into the middle of every list only to leave it at its first
    // call. An override that is not public cannot be named from here, which counts as overridden as well.
    template <typename T>
    static constexpr std::uint8_t HooksOf()
    {
        using Base = void (Component::*)(float);
        std::uint8_t hooks = 0;
        if constexpr (!requires { { &T::Tick } -> std::same_as<Base>; })
            hooks |= kTick;
        if constexpr (!requires { { &T::LateTick } -> std::same_as<Base>; })
            hooks |= kLateTick;
        if constexpr (!requires { { &T::PhysicsTick } -> std::same_as<Base>; })
            hooks |= kPhysicsTick;
        return hooks;
    }
};

}  // namespace Snow
