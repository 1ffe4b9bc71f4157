#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Snow
{

namespace
{
// Bullet is never handed a non-finite placement: an object sent to NaN simply stays out of its world.
bool Finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Aabb& box)
{
    return Finite(box.min) && Finite(box.max);
}
template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : System(scene), m_grid(64), m_bullet(std::make_unique<BulletBridge>())
{
    m_layerVersion = Physics::LayerTableVersion();
    m_woken.reserve(1024);
}

PhysicsWorld::~PhysicsWorld()
{
    for (std::uint32_t id : m_live) Wake(id);
    for (Proxy& p : m_proxies)
        if (p.collider)
        {
            p.collider->m_world = nullptr;
            p.collider->m_proxy = kNone;
        }
    for (Body& b : m_bodies)
    {
        if (b.alive)
        {
            b.rigidbody->m_world = nullptr;
            b.rigidbody->m_body = kNone;
        }
        if (b.owner)
        {
            b.owner->m_slotWorld = nullptr;
            b.owner->m_slot = kNone;
        }
    }
}

const WorldShape* PhysicsWorld::WorldShapeOf(const Collider& collider) const
{
    if (collider.m_world != this || collider.m_proxy >= m_proxies.size())
        return nullptr;
    return &m_proxies[collider.m_proxy].shape;
}

void PhysicsWorld::ResetQueryMarks()
{
    for (Proxy& p : m_proxies) p.queryMark = 0;
    m_queryMark = 1;
}

// ---- Colliders and bodies joining and leaving ----

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider.m_world)
        return;
    const std::uint32_t id = AcquireSlot(m_proxies, m_free);
    Proxy& p = m_proxies[id];
    const std::uint32_t generation = p.generation + 1;
    p = Proxy{};
    p.generation = generation;
    p.collider = &collider;
    p.object = &collider.GetSceneObject();
    p.transform = &collider.GetTransform();
    p.liveIndex = static_cast<std::uint32_t>(m_live.size());
    m_live.push_back(id);
    m_resting.push_back(0);
    collider.m_world = this;
    collider.m_proxy = id;
    // In the grid at once, so queries made before the next step already see it.
    RefreshShape(id);
    p.dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    const std::uint32_t id = collider.m_proxy;
    collider.m_world = nullptr;
    collider.m_proxy = kNone;
    if (id >= m_proxies.size())
        return;
    Wake(id);
    Proxy& p = m_proxies[id];
    if (p.list >= 0)
        m_grid.Remove(id, p.list, p.range);
    if (p.bullet != kNone)
        m_bullet->RemoveSolid(p.bullet);
    if (p.body != kNone)
        MarkBodyDirty(p.body);
    const std::uint32_t last = m_live.back();
    m_live[p.liveIndex] = last;
    m_resting[p.liveIndex] = m_resting.back();
    m_proxies[last].liveIndex = p.liveIndex;
    m_live.pop_back();
    m_resting.pop_back();
    p.liveIndex = kNone;
    p.collider = nullptr;
    p.object = nullptr;
    p.transform = nullptr;
    p.bullet = kNone;
    p.body = kNone;
    p.list = -1;
    p.removed = true;
    ++p.generation;
    m_removed.push_back(id);
}

void PhysicsWorld::MarkColliderChanged(const Collider& collider)
{
    if (collider.m_proxy >= m_proxies.size())
        return;
    Wake(collider.m_proxy);
    Proxy& p = m_proxies[collider.m_proxy];
    p.frameValid = false;
    RefreshShape(collider.m_proxy);
    p.dirty = true;
    if (p.body != kNone)
        MarkBodyDirty(p.body);
}

void PhysicsWorld::MarkObjectColliders(SceneObject& object)
{
    m_scratchColliders.clear();
    object.GetComponents(m_scratchColliders);
    for (Collider* c : m_scratchColliders)
        if (c->m_world == this)
        {
            Wake(c->m_proxy);
            m_proxies[c->m_proxy].dirty = true;
        }
}

// ---- The step ----

void PhysicsWorld::PhysicsStep(float dt)
{
    ++m_tick;
    SyncProxies();
    SyncBodies();
    StepDynamics(dt);
    ComputePairs();
    Dispatch(m_exits, false);
    Dispatch(m_enters, true);
}

void PhysicsWorld::SyncProxies()
{
    m_moved.clear();
    bool all = false;
    if (m_layerVersion != Physics::LayerTableVersion())
    {
        m_layerVersion = Physics::LayerTableVersion();
        m_bullet->RefreshFilters();
        all = true;
        // Every proxy is synced and queried again, the resting ones too: their pairs must be in play.
        m_unrestAllPairs = true;
    }
    for (int l = 0; l < 32; ++l) m_layerMasks[static_cast<size_t>(l)] = Physics::GetLayerCollisionMask(l);
    for (std::uint32_t id : m_woken) Wake(id);
    m_woken.clear();
    // The debris of a level (thousands of knocked-out skiers' parts, frozen with their colliders) lies
    // still; reading each one's transform every step to find that out was a quarter of a late frame.
    const size_t n = m_live.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (!all)
        {
            // Late in a level the list holds a couple of hundred thousand resting colliders and a few
            // thousand moving ones: resting runs are passed over eight at a time.
            i = NextUnresting(i, n);
            if (i == n)
                break;
        }
        const std::uint32_t id = m_live[i];
        Proxy& p = m_proxies[id];
        if (SyncProxy(id, all))
        {
            p.movedTick = m_tick;
            m_moved.push_back(id);
        }
        else if (m_tick - p.movedTick > kStepsToRest && !p.transform->Watched())
            Rest(id);
    }
}

size_t PhysicsWorld::NextUnresting(size_t i, size_t n) const
{
    constexpr std::uint64_t kAllResting = 0x0101010101010101ull;
    const std::uint8_t* resting = m_resting.data();
    while (i + 8 <= n)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, resting + i, sizeof(word));
        if (word != kAllResting)
            break;
        i += 8;
    }
    while (i < n && resting[i])
        ++i;
    return i;
}

void PhysicsWorld::Rest(std::uint32_t id)
{
    Proxy& p = m_proxies[id];
    // The version and layer were taken with the placement read at the last sync, so the watch misses
    // nothing that sync would have seen.
    p.transform->Watch(&m_woken, id);
    m_resting[p.liveIndex] = 1;
}

void PhysicsWorld::Wake(std::uint32_t id)
{
    // A stale id (its proxy gone, the slot reused) only wakes a proxy early: that costs a sync, no more.
    if (id >= m_proxies.size())
        return;
    Proxy& p = m_proxies[id];
    if (p.liveIndex == kNone || !m_resting[p.liveIndex])
        return;
    m_resting[p.liveIndex] = 0;
    p.transform->EndWatch();
    if (!m_restingPairs.empty())
    {
        m_pairWokenBits.resize((m_proxies.size() + 63) / 64);
        m_pairWokenBits[id >> 6] |= std::uint64_t{1} << (id & 63);
        m_pairWokenIds.push_back(id);
    }
}

bool PhysicsWorld::SyncProxy(std::uint32_t id, bool force)
{
    Proxy& p = m_proxies[id];
    const std::uint32_t version = p.transform->WorldVersion();
    if (!force && !p.dirty && version == p.version && p.object->GetLayer() == p.layer)
        return false;
    if (p.dirty)
    {
        const Rigidbody* rb = p.collider->GetAttachedRigidbody();
        const std::uint32_t body = rb && rb->m_world == this ? rb->m_body : kNone;
        if (body != p.body)
        {
            if (p.body != kNone)
                MarkBodyDirty(p.body);
            if (body != kNone)
                MarkBodyDirty(body);
            p.body = body;
        }
    }
    p.dirty = false;
    p.version = version;
    const bool layerChanged = RefreshShape(id);
    // A trigger out of Bullet stays out of it (what SyncSolid would find), as the moving crowd's do.
    if (p.trigger && p.bullet == kNone)
        p.bulletStale = false;
    else
        SyncSolid(p, layerChanged);
    // A dynamic body kept out of Bullet by a bad placement tries again once its object moves.
    if (p.body != kNone && m_bodies[p.body].bullet == kNone && !m_bodies[p.body].rigidbody->IsKinematic())
        MarkBodyDirty(p.body);
    return true;
}

bool PhysicsWorld::RefreshShape(std::uint32_t id)
{
    Proxy& p = m_proxies[id];
    const Transform& t = *p.transform;
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    // A collider that only moved keeps the turned and scaled part of its volume (any change to the
    // collider itself drops it): placing it runs the same operations on the same bits as a fresh build.
    if (!p.frameValid || !SameBits(scale, p.frameScale))
    {
        p.frame = MakeShapeFrame(*p.collider, rotation, scale, p.shape);
        p.frameRotation = rotation;
        p.frameScale = scale;
        p.frameValid = true;
        // Any change to the collider drops the frame, so these hold until the next rebuild; a crowd's
        // thousands of turning triggers then never read their colliders.
        p.frameCenter = p.collider->GetCenter();
        p.frameTrigger = p.collider->IsTrigger();
    }
    else if (!SameBits(rotation, p.frameRotation))
    {
        if (p.shape.kind == ColliderShape::Sphere)
            p.frame.offset = m_turnMemo.Get(p.frameCenter, rotation, scale);
        else
            TurnShapeFrame(*p.collider, rotation, scale, p.shape, p.frame, m_turnMemo);
        p.frameRotation = rotation;
    }
    PlaceWorldShape(p.shape, p.frame, t.Position());
    const int layer = p.object->GetLayer();
    const bool trigger = p.frameTrigger;
    const int list = ListOf(layer, trigger);
    const bool layerChanged = layer != p.layer;
    if (list != p.list)
    {
        if (p.list >= 0)
            m_grid.Remove(id, p.list, p.range);
        p.list = list;
        p.layer = layer;
        p.trigger = trigger;
    }
    m_grid.Place(id, list, p.shape.bounds.min.z, p.shape.bounds.max.z, p.range);
    return layerChanged;
}

void PhysicsWorld::SyncSolid(Proxy& p, bool layerChanged)
{
    const Rigidbody* rb = p.body != kNone ? m_bodies[p.body].rigidbody : nullptr;
    const bool partOfDynamicBody = rb && !rb->IsKinematic();
    const bool wanted = !p.trigger && !partOfDynamicBody && Finite(p.shape.bounds);
    if (p.bullet != kNone && (!wanted || layerChanged))
    {
        m_bullet->RemoveSolid(p.bullet);
        p.bullet = kNone;
    }
    const bool wasStale = p.bulletStale;
    p.bulletStale = false;
    if (!wanted)
        return;
    // Solids only matter to Bullet while a dynamic body could touch them; until then a crowd of solid
    // movers costs Bullet nothing, and the solids catch up when a body of a layer they meet appears.
    if (p.bullet == kNone && !(m_layerMasks[static_cast<size_t>(p.layer)] & m_dynamicLayers))
    {
        p.bulletStale = true;
        m_bulletStale = true;
        if (!wasStale || layerChanged)
            ListStale(static_cast<std::uint32_t>(&p - m_proxies.data()));
        return;
    }
    if (p.bullet == kNone)
        p.bullet = m_bullet->AddSolid(p.shape, p.layer, rb != nullptr);
    else
        m_bullet->MoveSolid(p.bullet, p.shape);
}

void PhysicsWorld::ListStale(std::uint32_t id)
{
    const auto layer = static_cast<size_t>(m_proxies[id].layer) & 31;
    std::vector<std::uint32_t>& listed = m_staleSolids[layer];
    listed.push_back(id);
    // Debris that leaves (its skier back from the pool) stays listed on a layer no body may ever meet:
    // the list is cleared of what no longer waits whenever it has doubled, so it never outgrows the level.
    if (listed.size() < std::max<size_t>(kStaleListMin, 2 * m_staleKept[layer]))
        return;
    ++m_staleMark;
    std::erase_if(listed,
                  [&](std::uint32_t listedId)
                  {
                      Proxy& p = m_proxies[listedId];
                      if (p.liveIndex == kNone || !p.bulletStale || static_cast<size_t>(p.layer) != layer ||
                          p.staleMark == m_staleMark)
                          return true;
                      p.staleMark = m_staleMark;
                      return false;
                  });
    m_staleKept[layer] = listed.size();
}

void PhysicsWorld::FlushStaleSolids()
{
    if (!m_bulletStale || !m_dynamicLayersGrew)
        return;
    m_dynamicLayersGrew = false;
    // Handed to Bullet in the order of the live list, as a walk over it would: Bullet's order is play's.
    // A stale solid no body can touch yet would only be found stale again, so it waits on.
    m_staleFlush.clear();
    ++m_staleMark;
    bool waiting = false;
    for (size_t layer = 0; layer < m_staleSolids.size(); ++layer)
    {
        std::vector<std::uint32_t>& listed = m_staleSolids[layer];
        if (listed.empty())
            continue;
        if (!(m_layerMasks[layer] & m_dynamicLayers))
        {
            waiting = true;
            continue;
        }
        for (std::uint32_t id : listed)
        {
            Proxy& p = m_proxies[id];
            if (p.liveIndex == kNone || !p.bulletStale || static_cast<size_t>(p.layer) != layer ||
                p.staleMark == m_staleMark)
                continue;
            p.staleMark = m_staleMark;
            m_staleFlush.push_back(id);
        }
        listed.clear();
        m_staleKept[layer] = 0;
    }
    std::sort(m_staleFlush.begin(), m_staleFlush.end(),
              [&](std::uint32_t a, std::uint32_t b) { return m_proxies[a].liveIndex < m_proxies[b].liveIndex; });
    for (std::uint32_t id : m_staleFlush) SyncSolid(m_proxies[id], false);
    m_bulletStale = waiting;
}

}  // namespace Snow
