#pragma once

#include "engine/core/Math.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeTests.h"
#include "engine/scene/System.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Snow
{

class BulletBridge;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// The scene's physics: colliders, trigger pairs, dynamic bodies and queries. Reached with
/// `Scene::Current().GetSystem<PhysicsWorld>()`; most code uses the `Physics` facade instead.
///
/// Each physics step: colliders whose object moved (or whose shape, layer or trigger flag changed) are
/// re-read; dynamic bodies are stepped (on Bullet) and their placement written back to their objects; then
/// the overlapping trigger pairs are computed and the enter/exit callbacks delivered. Overlaps live in our
/// own broadphase: one list per layer and trigger flag, bucketed along z (the course is long and narrow),
/// and a collider only looks into the lists of layers its own layer collides with, so colliders on
/// layers that ignore each other are never paired at all. Only pairs with a moved side are recomputed.
///
/// Dispatch: the enters and exits of the step are collected first and delivered after, exits before enters.
/// Before each call both colliders must still be in the world; a callback that deactivates, disables or
/// pools an object therefore cancels the calls still due to and about it, and one that moves or reparents
/// an object takes effect in the next step.
class PhysicsWorld : public System
{
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void PhysicsStep(float dt) override;

    /// See `Physics::Raycast`.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 unsigned layerMask);
    /// Calls `visit(collider)` for each collider touching the sphere until it returns false; returns the
    /// number visited.
    template <typename F>
    int ForEachInSphere(const Vector3& center, float radius, unsigned layerMask, F&& visit);
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results, unsigned layerMask);
    void OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, unsigned layerMask);
    bool CheckSphere(const Vector3& center, float radius, unsigned layerMask);

    /// Colliders in the world now.
    int ColliderCount() const { return static_cast<int>(m_live.size()); }
    /// Overlapping pairs after the last step.
    int PairCount() const { return static_cast<int>(m_pairs.size()); }
    /// Dynamic (non-kinematic) bodies in the world.
    int DynamicBodyCount() const { return m_dynamicCount; }
    /// Trigger enters and exits delivered since the world was made (for tests and benchmarks).
    long EnterCount() const { return m_enterCount; }
    long ExitCount() const { return m_exitCount; }

private:
    friend class Collider;
    friend class Rigidbody;

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Proxy
    {
        Collider* collider = nullptr;
        SceneObject* object = nullptr;
        Transform* transform = nullptr;
        WorldShape shape;
        GridRange range;
        std::uint32_t version = 0;
        std::uint32_t generation = 0;
        std::uint32_t movedTick = 0;
        std::uint32_t queryMark = 0;
        std::uint32_t liveIndex = kNone;
        std::uint32_t bullet = kNone;
        std::uint32_t body = kNone;
        int layer = 0;
        int list = -1;
        bool trigger = false;
        bool dirty = true;
        bool removed = false;
    };

    struct Body
    {
        Rigidbody* rigidbody = nullptr;
        Transform* transform = nullptr;
        std::vector<std::uint32_t> proxies;
        std::uint32_t bullet = kNone;
        std::uint32_t writtenVersion = 0;
        bool dirty = true;
        bool alive = false;
    };

    struct Event
    {
        std::uint32_t a;
        std::uint32_t b;
        std::uint32_t genA;
        std::uint32_t genB;
        bool enter;
    };

    // Component side.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkColliderChanged(const Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void MarkBodyChanged(const Rigidbody& body);
    void MarkObjectColliders(SceneObject& object);
    void PushBodyVelocity(const Rigidbody& body);

    // Step stages.
    void SyncProxies();
    bool SyncProxy(std::uint32_t id);
    void SyncBodies();
    void StepDynamics(float dt);
    void ComputePairs();
    void QueryPairs(std::uint32_t id);
    void Dispatch();
    bool Deliverable(std::uint32_t id, std::uint32_t generation) const;
    void Deliver(Collider& self, Collider& other, bool enter);
    void ReleaseRemoved();
    void RebuildBullet(Body& body);
    void SyncBulletProxy(Proxy& p);

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
    }

    std::vector<Proxy> m_proxies;
    std::vector<std::uint32_t> m_live;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_removed;
    std::vector<std::uint32_t> m_moved;
    std::vector<Body> m_bodies;
    std::vector<std::uint32_t> m_freeBodies;
    std::vector<std::uint64_t> m_pairs;
    std::vector<std::uint64_t> m_nextPairs;
    std::vector<std::uint64_t> m_freshPairs;
    std::vector<Event> m_events;
    BroadphaseGrid m_grid;
    std::unique_ptr<BulletBridge> m_bullet;
    std::uint32_t m_tick = 1;
    std::uint32_t m_queryMark = 0;
    unsigned m_layerVersion = 0;
    int m_dynamicCount = 0;
    long m_enterCount = 0;
    long m_exitCount = 0;
    bool m_dispatching = false;
};

}  // namespace Snow
