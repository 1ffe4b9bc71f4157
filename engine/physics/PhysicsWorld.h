#pragma once

#include "engine/core/Math.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeTests.h"
#include "engine/scene/System.h"

#include <array>
#include <bit>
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
    /// Appends every collider in the world to `out`, in no particular order.
    void GetColliders(std::vector<Collider*>& out) const
    {
        for (std::uint32_t id : m_live) out.push_back(m_proxies[id].collider);
    }
    /// The world volume this world holds for `collider` now; null when it is not in this world.
    const WorldShape* WorldShapeOf(const Collider& collider) const;
    /// Overlapping pairs after the last step.
    int PairCount() const { return static_cast<int>(m_pairs.size() + m_restingPairs.size()); }
    /// Dynamic (non-kinematic) bodies in the world.
    int DynamicBodyCount() const { return m_dynamicCount; }
    /// Trigger enters and exits delivered since the world was made (for tests and benchmarks).
    long EnterCount() const { return m_enterCount; }
    long ExitCount() const { return m_exitCount; }

private:
    /// A slot of `items` for a new entry: the last freed one, else a new one at the end.
    template <typename T>
    static std::uint32_t AcquireSlot(std::vector<T>& items, std::vector<std::uint32_t>& freeSlots)
    {
        if (!freeSlots.empty())
        {
            const std::uint32_t id = freeSlots.back();
            freeSlots.pop_back();
            return id;
        }
        items.emplace_back();
        return static_cast<std::uint32_t>(items.size() - 1);
    }

    friend class Collider;
    friend class Rigidbody;

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Steps a proxy's transform and layer must stay as they are before the sync leaves it to its watch.
    static constexpr std::uint32_t kStepsToRest = 30;
    // How often pairs of two resting sides are set aside (see RestPairs).
    static constexpr std::uint32_t kStepsToRestPairs = 32;

    struct Proxy
    {
        Collider* collider = nullptr;
        SceneObject* object = nullptr;
        Transform* transform = nullptr;
        WorldShape shape;
        // What `shape` took from the world rotation and scale, and their bits then.
        ShapeFrame frame;
        Quaternion frameRotation{1, 0, 0, 0};
        Vector3 frameScale{1.0f};
        // The collider's centre and trigger flag when the frame was made.
        Vector3 frameCenter{0.0f};
        bool frameTrigger = false;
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
        bool frameValid = false;
        bool removed = false;
        bool bulletStale = false;
        // The flush that last met this proxy in a stale list (an id may be listed twice there).
        std::uint32_t staleMark = 0;
    };

    struct Body
    {
        // The body the slot is kept for, in the world or not (see AddBody).
        Rigidbody* owner = nullptr;
        // The same body while it is in the world (alive), else null.
        Rigidbody* rigidbody = nullptr;
        Transform* transform = nullptr;
        std::vector<std::uint32_t> proxies;
        std::uint32_t bullet = kNone;
        std::uint32_t writtenVersion = 0;
        int layer = 0;
        bool dirty = false;
        bool alive = false;
        bool asleep = false;
    };

    struct Event
    {
        std::uint32_t a;
        std::uint32_t b;
        std::uint32_t genA;
        std::uint32_t genB;
    };

    // Lists of the grid: solids of layer L are list L, triggers list 32 + L.
    static int ListOf(int layer, bool trigger) { return layer + (trigger ? 32 : 0); }
    unsigned SolidLayers() const { return static_cast<unsigned>(m_grid.NonEmptyLists()); }
    unsigned TriggerLayers() const { return static_cast<unsigned>(m_grid.NonEmptyLists() >> 32); }
    /// A mark no proxy holds, for a query to note the proxies it has seen.
    std::uint32_t NextQueryMark()
    {
        if (++m_queryMark == 0)
            ResetQueryMarks();
        return m_queryMark;
    }
    void ResetQueryMarks();

    // Component side.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkColliderChanged(const Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // The body is going: its slot may serve another.
    void ReleaseBodySlot(Rigidbody& body);
    void MarkBodyChanged(const Rigidbody& body);
    void MarkObjectColliders(SceneObject& object);
    void PushBodyVelocity(const Rigidbody& body);

    // Step stages.
    void SyncProxies();
    bool SyncProxy(std::uint32_t id, bool force);
    // A proxy at rest is left out of the step's sync until its transform's watch wakes it (see Watch).
    void Rest(std::uint32_t id);
    void Wake(std::uint32_t id);
    bool RefreshShape(std::uint32_t id);
    void SyncSolid(Proxy& p, bool layerChanged);
    void FlushStaleSolids();
    void ListStale(std::uint32_t id);
    // The first live index from i on whose proxy is not resting, or n. [Limits: i <= n = live count]
    size_t NextUnresting(size_t i, size_t n) const;
    void MarkBodyDirty(std::uint32_t body);
    void SyncBodies();
    void RebuildBody(std::uint32_t id);
    void DropBullet(Body& body);
    void StepDynamics(float dt);
    void ComputePairs();
    bool Resting(std::uint32_t id) const;
    void RestPairs();
    void UnrestPairs();
    void QueryPairs(std::uint32_t id);
    void Dispatch(std::vector<Event>& events, bool enter);
    bool Deliverable(std::uint32_t id, std::uint32_t generation) const;
    bool Deliver(const Event& e, bool toA, bool enter);

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
    }

    std::vector<Proxy> m_proxies;
    std::vector<std::uint32_t> m_live;
    // By place in m_live: whether that proxy rests. A flag beside the list, not a list of its own, so the
    // sync meets the others in the very order it always did (Bullet is handed solids in that order).
    std::vector<std::uint8_t> m_resting;
    // Proxies whose transform's watch fired since the last sync.
    std::vector<std::uint32_t> m_woken;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_removed;
    std::vector<std::uint32_t> m_moved;
    std::vector<Body> m_bodies;
    std::vector<std::uint32_t> m_freeBodies;
    std::vector<std::uint32_t> m_dirtyBodies;
    std::vector<std::uint32_t> m_dynamicBodies;
    std::vector<std::uint64_t> m_pairs;
    std::vector<std::uint64_t> m_keptPairs;
    // Pairs of two resting proxies, set aside (sorted) until one side wakes.
    std::vector<std::uint64_t> m_restingPairs;
    // Resting proxies woken since pairs were last brought back, as bits and as a list.
    std::vector<std::uint64_t> m_pairWokenBits;
    std::vector<std::uint32_t> m_pairWokenIds;
    bool m_unrestAllPairs = false;
    std::vector<std::uint64_t> m_changedBits;
    std::vector<std::uint64_t> m_freshPairs;
    std::vector<std::uint64_t> m_newPairs;
    std::vector<Event> m_exits;
    std::vector<Event> m_enters;
    std::vector<Collider*> m_scratchColliders;
    std::vector<WorldShape> m_scratchShapes;
    FrameOffsetMemo m_turnMemo;
    BroadphaseGrid m_grid;
    std::unique_ptr<BulletBridge> m_bullet;
    std::array<unsigned, 32> m_layerMasks{};
    std::uint32_t m_tick = 1;
    std::uint32_t m_queryMark = 0;
    std::uint32_t m_staleMark = 0;
    unsigned m_layerVersion = 0;
    int m_dynamicCount = 0;
    bool m_bulletStale = false;
    // The proxies marked stale, by the layer they had then (some may have been dealt with since, be gone
    // or have changed layer): the level's debris lies stale by the thousand on a layer no body meets, so
    // the flush looks only at the layers a body now meets, instead of every live proxy.
    std::array<std::vector<std::uint32_t>, 32> m_staleSolids;
    // Each list's length after it was last cleared of what no longer waits (see ListStale).
    std::array<size_t, 32> m_staleKept{};
    static constexpr size_t kStaleListMin = 256;
    std::vector<std::uint32_t> m_staleFlush;
    // Layers of the dynamic bodies in Bullet: a solid goes to Bullet only once a body could touch it.
    unsigned m_dynamicLayers = 0;
    bool m_dynamicLayersGrew = false;
    long m_enterCount = 0;
    long m_exitCount = 0;
};

template <typename F>
int PhysicsWorld::ForEachInSphere(const Vector3& center, float radius, unsigned layerMask, F&& visit)
{
    if (!(radius >= 0.0f))
        return 0;
    const std::uint32_t mark = NextQueryMark();
    const Aabb box{center - Vector3(radius), center + Vector3(radius)};
    int visited = 0;
    const BroadphaseGrid::Span span = BroadphaseGrid::SpanOf(box.min.z, box.max.z);
    // Lists with nothing near the sphere have nothing to visit.
    const std::uint64_t near = m_grid.ListsNear(span);
    const unsigned solids = layerMask & static_cast<unsigned>(near);
    const unsigned triggers = layerMask & static_cast<unsigned>(near >> 32);
    auto test = [&](std::uint32_t id)
    {
        Proxy& q = m_proxies[id];
        if (q.queryMark == mark)
            return true;
        q.queryMark = mark;
        if (!q.shape.bounds.Overlaps(box) || !ShapeOverlapsSphere(q.shape, center, radius))
            return true;
        ++visited;
        return static_cast<bool>(visit(q.collider));
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (unsigned bits = pass == 0 ? solids : triggers; bits != 0; bits &= bits - 1)
        {
            const int layer = std::countr_zero(bits);
            if (!m_grid.Query(ListOf(layer, pass == 1), span, test))
                return visited;
        }
    }
    return visited;
}

}  // namespace Snow
