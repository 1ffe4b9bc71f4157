// The dynamics half of PhysicsWorld: rigid bodies and their Bullet counterparts.
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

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

void PhysicsWorld::AddBody(Rigidbody& body)
{
    if (body.m_world)
        return;
    // A body keeps its slot while it exists, in the world or out of it: a whole crowd knocked out at once
    // then needs no slot its bodies were not given when they were made, and play never grows the table.
    if (body.m_slotWorld != this)
    {
        body.m_slot = AcquireSlot(m_bodies, m_freeBodies);
        body.m_slotWorld = this;
        m_bodies[body.m_slot].owner = &body;
        // Room for the usual one collider, made with the body too.
        m_bodies[body.m_slot].proxies.reserve(1);
    }
    const std::uint32_t id = body.m_slot;
    Body& b = m_bodies[id];
    // The slot's proxy list keeps its capacity: bodies come and go in play.
    std::vector<std::uint32_t> proxies = std::move(b.proxies);
    b = Body{};
    b.proxies = std::move(proxies);
    b.proxies.clear();
    b.owner = &body;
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
    // Its colliders become plain solids again (or leave with their object). The body's own list is used
    // rather than the object's components, which may be mid-destruction here.
    for (std::uint32_t pid : b.proxies)
        if (m_proxies[pid].body == id)
        {
            Wake(pid);
            m_proxies[pid].body = kNone;
            m_proxies[pid].dirty = true;
        }
    b.proxies.clear();
}

void PhysicsWorld::ReleaseBodySlot(Rigidbody& body)
{
    const std::uint32_t id = body.m_slot;
    body.m_slotWorld = nullptr;
    body.m_slot = kNone;
    if (id >= m_bodies.size())
        return;
    m_bodies[id].owner = nullptr;
    m_freeBodies.push_back(id);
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

void PhysicsWorld::PushBodyVelocity(const Rigidbody& body)
{
    if (body.m_body >= m_bodies.size())
        return;
    const Body& b = m_bodies[body.m_body];
    if (b.bullet != kNone)
        m_bullet->SetVelocity(b.bullet, body.m_velocity, body.m_angularVelocity);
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
    if (m_dynamicBodies.empty())
        m_dynamicLayers = 0;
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
    b.bullet =
        m_bullet->AddBody(m_scratchShapes, t.Position(), t.Rotation(), rb.m_mass, b.layer, rb.m_contactGroup);
    b.asleep = false;
    const unsigned bit = 1u << static_cast<unsigned>(b.layer);
    if (!(m_dynamicLayers & bit))
    {
        m_dynamicLayers |= bit;
        m_dynamicLayersGrew = true;
    }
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
        // A body asleep since the last step has not moved; the step that put it to sleep still moved it.
        const bool awake = m_bullet->IsAwake(b.bullet);
        if (!awake && b.asleep)
            continue;
        b.asleep = !awake;
        Vector3 position;
        Quaternion rotation;
        m_bullet->GetPlacement(b.bullet, position, rotation);
        b.transform->SetPosition(position);
        b.transform->SetRotation(rotation);
        // Read back, so that the version kept sees any later move from above (see WorldVersion).
        (void)b.transform->Position();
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
