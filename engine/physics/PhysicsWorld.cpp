#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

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
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : System(scene), m_grid(64), m_bullet(std::make_unique<BulletBridge>())
{
    m_layerVersion = Physics::LayerTableVersion();
}

PhysicsWorld::~PhysicsWorld()
{
    for (Proxy& p : m_proxies)
        if (p.collider)
        {
            p.collider->m_world = nullptr;
            p.collider->m_proxy = kNone;
        }
    for (Body& b : m_bodies)
        if (b.alive)
        {
            b.rigidbody->m_world = nullptr;
            b.rigidbody->m_body = kNone;
        }
}

std::uint32_t PhysicsWorld::NextQueryMark()
{
    if (++m_queryMark == 0)
    {
        for (Proxy& p : m_proxies) p.queryMark = 0;
        m_queryMark = 1;
    }
    return m_queryMark;
}

// ---- Colliders and bodies joining and leaving ----

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider.m_world)
        return;
    std::uint32_t id = 0;
    if (!m_free.empty())
    {
        id = m_free.back();
        m_free.pop_back();
    }
    else
    {
        id = static_cast<std::uint32_t>(m_proxies.size());
        m_proxies.emplace_back();
    }
    Proxy& p = m_proxies[id];
    const std::uint32_t generation = p.generation + 1;
    p = Proxy{};
    p.generation = generation;
    p.collider = &collider;
    p.object = &collider.GetSceneObject();
    p.transform = &collider.GetTransform();
    p.liveIndex = static_cast<std::uint32_t>(m_live.size());
    m_live.push_back(id);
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
    Proxy& p = m_proxies[id];
    if (p.list >= 0)
        m_grid.Remove(id, p.list, p.range);
    if (p.bullet != kNone)
        m_bullet->RemoveSolid(p.bullet);
    if (p.body != kNone)
        MarkBodyDirty(p.body);
    const std::uint32_t last = m_live.back();
    m_live[p.liveIndex] = last;
    m_proxies[last].liveIndex = p.liveIndex;
    m_live.pop_back();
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
    Proxy& p = m_proxies[collider.m_proxy];
    RefreshShape(collider.m_proxy);
    p.dirty = true;
    if (p.body != kNone)
        MarkBodyDirty(p.body);
}

void PhysicsWorld::AddBody(Rigidbody& body)
{
    if (body.m_world)
        return;
    std::uint32_t id = 0;
    if (!m_freeBodies.empty())
    {
        id = m_freeBodies.back();
        m_freeBodies.pop_back();
    }
    else
    {
        id = static_cast<std::uint32_t>(m_bodies.size());
        m_bodies.emplace_back();
    }
    Body& b = m_bodies[id];
    b = Body{};
    b.rigidbody = &body;
    b.transform = &body.GetTransform();
    b.alive = true;
    body.m_world = this;
    body.m_body = id;
    body.m_pendingAcceleration = Vector3(0.0f);
    body.m_pendingVelocityChange = Vector3(0.0f);
    MarkBodyDirty(id);
    MarkObjectColliders(body.GetSceneObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    const std::uint32_t id = body.m_body;
    body.m_world = nullptr;
    body.m_body = kNone;
    if (id >= m_bodies.size())
        return;
    Body& b = m_bodies[id];
    DropBullet(b);
    b.alive = false;
    b.dirty = false;
    b.rigidbody = nullptr;
    m_freeBodies.push_back(id);
    // Its colliders become plain solids again (or leave with their object). The body's own list is used
    // rather than the object's components, which may be mid-destruction here.
    for (std::uint32_t pid : b.proxies)
        if (m_proxies[pid].body == id)
        {
            m_proxies[pid].body = kNone;
            m_proxies[pid].dirty = true;
        }
    b.proxies.clear();
}

void PhysicsWorld::MarkBodyChanged(const Rigidbody& body)
{
    if (body.m_body >= m_bodies.size())
        return;
    MarkBodyDirty(body.m_body);
    MarkObjectColliders(body.GetSceneObject());
}

void PhysicsWorld::MarkBodyDirty(std::uint32_t id)
{
    Body& b = m_bodies[id];
    if (!b.alive || b.dirty)
        return;
    b.dirty = true;
    m_dirtyBodies.push_back(id);
}

void PhysicsWorld::MarkObjectColliders(SceneObject& object)
{
    m_scratchColliders.clear();
    object.GetComponents(m_scratchColliders);
    for (Collider* c : m_scratchColliders)
        if (c->m_world == this)
            m_proxies[c->m_proxy].dirty = true;
}

void PhysicsWorld::PushBodyVelocity(const Rigidbody& body)
{
    if (body.m_body >= m_bodies.size())
        return;
    const Body& b = m_bodies[body.m_body];
    if (b.bullet != kNone)
        m_bullet->SetVelocity(b.bullet, body.m_velocity, body.m_angularVelocity);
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
    }
    for (int l = 0; l < 32; ++l) m_layerMasks[static_cast<size_t>(l)] = Physics::GetLayerCollisionMask(l);
    for (std::uint32_t id : m_live)
        if (SyncProxy(id, all))
        {
            m_proxies[id].movedTick = m_tick;
            m_moved.push_back(id);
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
    p.shape = MakeWorldShape(*p.collider, t.Position(), t.Rotation(), t.LossyScale());
    const int layer = p.object->GetLayer();
    const bool trigger = p.collider->IsTrigger();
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
    p.bulletStale = false;
    if (!wanted)
        return;
    // Solids only matter to Bullet while some body is dynamic; until then a crowd of solid movers costs
    // Bullet nothing, and the solids catch up when the first dynamic body appears.
    if (m_dynamicBodies.empty())
    {
        p.bulletStale = true;
        m_bulletStale = true;
        return;
    }
    if (p.bullet == kNone)
        p.bullet = m_bullet->AddSolid(p.shape, p.layer, rb != nullptr);
    else
        m_bullet->MoveSolid(p.bullet, p.shape);
}

void PhysicsWorld::FlushStaleSolids()
{
    if (!m_bulletStale || m_dynamicBodies.empty())
        return;
    m_bulletStale = false;
    for (std::uint32_t id : m_live)
    {
        Proxy& p = m_proxies[id];
        if (p.bulletStale)
            SyncSolid(p, false);
    }
}

void PhysicsWorld::SyncBodies()
{
    for (size_t i = 0; i < m_dirtyBodies.size(); ++i) RebuildBody(m_dirtyBodies[i]);
    m_dirtyBodies.clear();
    for (std::uint32_t id : m_dynamicBodies)
    {
        Body& b = m_bodies[id];
        if (b.transform->WorldVersion() != b.writtenVersion)
        {
            // Someone moved the object: the body jumps there.
            if (Finite(b.transform->Position()))
                m_bullet->SetPlacement(b.bullet, b.transform->Position(), b.transform->Rotation());
            b.writtenVersion = b.transform->WorldVersion();
        }
    }
}

void PhysicsWorld::DropBullet(Body& b)
{
    if (b.bullet == kNone)
        return;
    m_bullet->GetVelocity(b.bullet, b.rigidbody->m_velocity, b.rigidbody->m_angularVelocity);
    m_bullet->RemoveBody(b.bullet);
    b.bullet = kNone;
    --m_dynamicCount;
    const std::uint32_t id = static_cast<std::uint32_t>(&b - m_bodies.data());
    std::erase(m_dynamicBodies, id);
}

void PhysicsWorld::RebuildBody(std::uint32_t id)
{
    Body& b = m_bodies[id];
    if (!b.alive || !b.dirty)
        return;
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    SceneObject& object = rb.GetSceneObject();
    b.proxies.clear();
    m_scratchColliders.clear();
    object.GetComponents(m_scratchColliders);
    m_scratchShapes.clear();
    const Transform& t = *b.transform;
    for (Collider* c : m_scratchColliders)
    {
        if (c->m_world != this)
            continue;
        b.proxies.push_back(c->m_proxy);
        if (!c->IsTrigger())
            m_scratchShapes.push_back(MakeWorldShape(*c, t.Position(), t.Rotation(), t.LossyScale()));
    }
    DropBullet(b);
    b.layer = object.GetLayer();
    if (rb.IsKinematic() || !Finite(t.Position()))
        return;
    for (const WorldShape& shape : m_scratchShapes)
        if (!Finite(shape.bounds))
            return;
    b.bullet = m_bullet->AddBody(m_scratchShapes, t.Position(), t.Rotation(), rb.m_mass, b.layer);
    m_bullet->SetVelocity(b.bullet, rb.m_velocity, rb.m_angularVelocity);
    b.writtenVersion = t.WorldVersion();
    m_dynamicBodies.push_back(id);
    ++m_dynamicCount;
}

void PhysicsWorld::StepDynamics(float dt)
{
    if (m_dynamicBodies.empty())
        return;
    FlushStaleSolids();
    const Vector3 gravity = Physics::GetGravity();
    for (std::uint32_t id : m_dynamicBodies)
    {
        Body& b = m_bodies[id];
        Rigidbody& rb = *b.rigidbody;
        if (b.layer != rb.GetSceneObject().GetLayer())
            MarkBodyDirty(id);
        Vector3 v;
        Vector3 w;
        m_bullet->GetVelocity(b.bullet, v, w);
        v += rb.m_pendingVelocityChange + rb.m_pendingAcceleration * dt;
        rb.m_pendingVelocityChange = Vector3(0.0f);
        rb.m_pendingAcceleration = Vector3(0.0f);
        v /= 1.0f + rb.m_drag * dt;
        w /= 1.0f + rb.m_angularDrag * dt;
        m_bullet->SetVelocity(b.bullet, v, w);
        m_bullet->SetGravity(b.bullet, rb.m_useGravity ? gravity : Vector3(0.0f));
    }
    m_bullet->Step(dt);
    for (std::uint32_t id : m_dynamicBodies)
    {
        Body& b = m_bodies[id];
        Rigidbody& rb = *b.rigidbody;
        Vector3 position;
        Quaternion rotation;
        m_bullet->GetPlacement(b.bullet, position, rotation);
        b.transform->SetPosition(position);
        b.transform->SetRotation(rotation);
        b.writtenVersion = b.transform->WorldVersion();
        m_bullet->GetVelocity(b.bullet, rb.m_velocity, rb.m_angularVelocity);
        for (std::uint32_t pid : b.proxies)
        {
            Proxy& p = m_proxies[pid];
            if (!p.collider)
                continue;
            const bool listed = p.movedTick == m_tick;
            if (SyncProxy(pid, false) && !listed)
            {
                p.movedTick = m_tick;
                m_moved.push_back(pid);
            }
        }
    }
}

}  // namespace Snow
