#include "engine/physics/BulletBridge.h"

#include "engine/physics/BodyBroadphase.h"
#include "engine/physics/BulletSolver.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereContactAlgorithm.h"

#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cmath>
#include <new>

namespace Snow
{

namespace
{

btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q)
{
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// The world frame of a shape: Bullet's capsules stand along their local y axis.
btTransform MakeFrame(const WorldShape& s)
{
    btTransform frame;
    frame.setIdentity();
    if (s.IsBox())
    {
        frame.setOrigin(ToBt(s.center));
        frame.setRotation(ToBt(glm::quat_cast(s.axes)));
        return frame;
    }
    frame.setOrigin(ToBt((s.a + s.b) * 0.5f));
    const Vector3 seg = s.b - s.a;
    const float len = glm::length(seg);
    if (len > 1e-5f)
        frame.setRotation(ToBt(glm::rotation(Vector3(0, 1, 0), seg / len)));
    return frame;
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& s)
{
    if (s.IsBox())
        return std::make_unique<btBoxShape>(ToBt(glm::max(s.half, Vector3(1e-3f))));
    const float len = glm::length(s.b - s.a);
    const float r = std::max(s.radius, 1e-3f);
    if (len <= 1e-5f)
        return std::make_unique<btSphereShape>(r);
    return std::make_unique<btCapsuleShape>(r, len);
}

bool SameDimensions(const WorldShape& x, const WorldShape& y)
{
    if (x.kind != y.kind)
        return false;
    if (x.IsBox())
        return glm::all(glm::lessThan(glm::abs(x.half - y.half), Vector3(1e-5f)));
    return std::fabs(x.radius - y.radius) < 1e-5f &&
           std::fabs(glm::length(x.b - x.a) - glm::length(y.b - y.a)) < 1e-5f;
}

// Layers decide first, as Bullet's own test does; then two bodies of different contact groups stay apart.
struct ContactGroupFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* x = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* y = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Two solids never respond to each other (Bullet drops such contacts from the solver anyway), so
        // a trunk standing on the ground is no pair at all rather than a contact test every step.
        if (x->isStaticOrKinematicObject() && y->isStaticOrKinematicObject())
            return false;
        const int a = x->getUserIndex2();
        const int b = y->getUserIndex2();
        return a == 0 || b == 0 || a == b;
    }
};

// The inertia a compound of this one shape would have (a box around its bounds), so a body keeps the spin
// it had when it was a compound of one child.
btVector3 BoxInertia(const btCollisionShape& shape, float mass)
{
    btTransform ident;
    ident.setIdentity();
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(ident, lo, hi);
    const btVector3 l = hi - lo;
    return btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                     l.x() * l.x() + l.y() * l.y()) *
           (mass / 12.0f);
}

int Group(int layer)
{
    return static_cast<int>(1u << layer);
}
int Mask(int layer)
{
    return static_cast<int>(Physics::GetLayerCollisionMask(layer));
}

}  // namespace

BulletBridge::BulletBridge()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<BodyBroadphase>()),
      m_solver(std::make_unique<BulletSolver>()),
      m_world(std::make_unique<BulletWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                            m_config.get()))
{
    // Solids only move when their objects do; the bridge updates their bounds itself.
    m_world->setForceUpdateAllAabbs(false);
    m_world->setGravity(btVector3(0, 0, 0));
    // A body still for half a second sleeps (Bullet's default waits two): knocked-out parts settle fast.
    gDeactivationTime = 0.5f;
    m_filter = std::make_unique<ContactGroupFilter>();
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Knocked-out parts are spheres meeting the ground (boxes), trunks (capsules) and one another. Bullet's
    // default sends sphere-box through the general convex test (GJK), and all three keep stale points.
    m_sphereFirst = std::make_unique<SphereContactAlgorithm::CreateFunc>();
    m_sphereSecond = std::make_unique<SphereContactAlgorithm::CreateFunc>();
    m_sphereSecond->m_swapped = true;
    for (int other : {BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE})
    {
        m_dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, other, m_sphereFirst.get());
        m_dispatcher->registerCollisionCreateFunc(other, SPHERE_SHAPE_PROXYTYPE, m_sphereSecond.get());
    }
    m_dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, m_sphereFirst.get());
}

BulletBridge::~BulletBridge()
{
    for (auto& s : m_slots)
        if (s.used && s.object)
        {
            if (s.body)
                m_world->removeRigidBody(static_cast<btRigidBody*>(s.object.get()));
            else
                m_world->removeCollisionObject(s.object.get());
        }
}

std::uint32_t BulletBridge::NewSlot()
{
    if (!m_free.empty())
    {
        const std::uint32_t h = m_free.back();
        m_free.pop_back();
        return h;
    }
    m_slots.emplace_back();
    return static_cast<std::uint32_t>(m_slots.size() - 1);
}

void BulletBridge::Insert(Slot& slot)
{
    if (slot.body)
        m_world->addRigidBody(static_cast<btRigidBody*>(slot.object.get()), Group(slot.layer),
                              Mask(slot.layer));
    else
        m_world->addCollisionObject(slot.object.get(), Group(slot.layer), Mask(slot.layer));
}

void BulletBridge::FreeSlot(std::uint32_t handle)
{
    Slot& s = m_slots[handle];
    s.object.reset();
    s.shape.reset();
    s.children.clear();
    s.used = false;
    s.body = false;
    m_free.push_back(handle);
}

void BulletBridge::CountBodyLayer(int layer, int change)
{
    m_bodyLayers[static_cast<size_t>(layer)] += change;
    UpdateBodiesMeet();
}

void BulletBridge::UpdateBodiesMeet()
{
    unsigned present = 0;
    for (size_t i = 0; i < m_bodyLayers.size(); ++i)
        if (m_bodyLayers[i] > 0)
            present |= 1u << i;
    bool meet = false;
    for (unsigned a = present; a != 0 && !meet; a &= a - 1)
    {
        const int la = std::countr_zero(a);
        const unsigned others = m_bodyLayers[static_cast<size_t>(la)] > 1 ? present : present & ~(1u << la);
        meet = (static_cast<unsigned>(Mask(la)) & others) != 0;
    }
    m_broadphase->SetBodiesMeet(meet);
    m_world->SetBodiesApart(!meet);
}

btRigidBody& BulletBridge::Body(std::uint32_t handle) const
{
    return *static_cast<btRigidBody*>(m_slots[handle].object.get());
}

std::uint32_t BulletBridge::AddSolid(const WorldShape& shape, int layer, bool kinematic)
{
    const std::uint32_t h = NewSlot();
    Slot& s = m_slots[h];
    s.shape = MakeShape(shape);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(MakeFrame(shape));
    s.object->setCollisionFlags(kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                          : btCollisionObject::CF_STATIC_OBJECT);
    s.object->setUserIndex2(0);
    s.last = shape;
    s.layer = layer;
    s.used = true;
    Insert(s);
    // A plain collision object starts awake, and Bullet refreshes the bounds of every awake object each
    // step, which also takes a static one out of its broadphase's resting set each time. A static solid
    // asleep is how Bullet keeps its own static bodies; `MoveSolid` updates its bounds itself.
    if (!kinematic)
        s.object->setActivationState(ISLAND_SLEEPING);
    return h;
}

void BulletBridge::MoveSolid(std::uint32_t handle, const WorldShape& shape)
{
    Slot& s = m_slots[handle];
    s.object->setWorldTransform(MakeFrame(shape));
    if (!SameDimensions(s.last, shape))
    {
        m_world->removeCollisionObject(s.object.get());
        s.shape = MakeShape(shape);
        s.object->setCollisionShape(s.shape.get());
        Insert(s);
    }
    else
        m_world->updateSingleAabb(s.object.get());
    s.last = shape;
}

void BulletBridge::RemoveSolid(std::uint32_t handle)
{
    m_world->removeCollisionObject(m_slots[handle].object.get());
    FreeSlot(handle);
}

std::uint32_t BulletBridge::AddBody(std::span<const WorldShape> parts, const Vector3& position,
                                    const Quaternion& rotation, float mass, int layer, std::uint32_t contactGroup)
{
    if (parts.size() == 1 && !parts[0].IsBox() && glm::length(parts[0].b - parts[0].a) <= 1e-5f)
        return AddSphereBody(parts[0], position, rotation, mass, layer, contactGroup);
    const std::uint32_t h = NewSlot();
    Slot& s = m_slots[h];
    s.offsetPosition = Vector3(0.0f);
    s.offsetRotation = Quaternion(1, 0, 0, 0);
    s.sphereRadius = 0.0f;
    const btTransform objectFrame(ToBt(rotation), ToBt(position));
    btTransform bodyFrame = objectFrame;
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    if (parts.empty())
    {
        // A point mass still needs a shape for its inertia; it is kept out of contacts below.
        s.shape = std::make_unique<btSphereShape>(0.1f);
        shape = s.shape.get();
        shape->calculateLocalInertia(mass, inertia);
    }
    else if (parts.size() == 1)
    {
        s.shape = MakeShape(parts[0]);
        shape = s.shape.get();
        bodyFrame = MakeFrame(parts[0]);
        const btTransform offset = objectFrame.inverse() * bodyFrame;
        s.offsetPosition = FromBt(offset.getOrigin());
        s.offsetRotation = FromBt(offset.getRotation());
        inertia = BoxInertia(*shape, mass);
    }
    else
    {
        auto compound = std::make_unique<btCompoundShape>();
        for (const WorldShape& part : parts)
        {
            s.children.push_back(MakeShape(part));
            compound->addChildShape(objectFrame.inverse() * MakeFrame(part), s.children.back().get());
        }
        shape = compound.get();
        s.shape = std::move(compound);
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyFrame;
    auto body = std::make_unique<btRigidBody>(info);
    if (parts.empty())
    {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Touching nothing, it never comes to rest; it must not be put to sleep in mid-air.
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    body->setUserIndex2(static_cast<int>(contactGroup));
    s.object = std::move(body);
    s.layer = layer;
    s.body = true;
    s.used = true;
    CountBodyLayer(layer, +1);
    Insert(s);
    ++m_bodyCount;
    ++m_otherBodyCount;
    return h;
}

std::uint32_t BulletBridge::AddSphereBody(const WorldShape& part, const Vector3& position,
                                          const Quaternion& rotation, float mass, int layer,
                                          std::uint32_t contactGroup)
{
    const float radius = std::max(part.radius, 1e-3f);
    std::uint32_t h = kNoSlot;
    for (size_t i = m_parked.size(); i-- > 0;)
        if (m_slots[m_parked[i]].sphereRadius == radius)
        {
            h = m_parked[i];
            m_parked.erase(m_parked.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    const bool reused = h != kNoSlot;
    if (!reused)
        h = NewSlot();
    Slot& s = m_slots[h];
    if (!reused)
    {
        s.children.clear();
        s.shape = std::make_unique<btSphereShape>(radius);
    }
    btCollisionShape* shape = s.shape.get();
    const btTransform objectFrame(ToBt(rotation), ToBt(position));
    const btTransform bodyFrame = MakeFrame(part);
    const btTransform offset = objectFrame.inverse() * bodyFrame;
    s.offsetPosition = FromBt(offset.getOrigin());
    s.offsetRotation = FromBt(offset.getRotation());
    s.sphereRadius = radius;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, BoxInertia(*shape, mass));
    info.m_startWorldTransform = bodyFrame;
    if (reused)
    {
        // The same memory, made anew: a reused body starts with nothing of the last one's state.
        auto* body = static_cast<btRigidBody*>(s.object.get());
        body->~btRigidBody();
        new (body) btRigidBody(info);
    }
    else
        s.object = std::make_unique<btRigidBody>(info);
    // A sphere's inertia is the same about every axis, so its gyroscopic torque is zero: Bullet's implicit
    // step for it (a small solve per body per step) has nothing to add.
    auto* body = static_cast<btRigidBody*>(s.object.get());
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    s.object->setUserIndex2(static_cast<int>(contactGroup));
    s.layer = layer;
    s.body = true;
    s.used = true;
    CountBodyLayer(layer, +1);
    Insert(s);
    ++m_bodyCount;
    return h;
}

void BulletBridge::RemoveBody(std::uint32_t handle)
{
    m_world->removeRigidBody(&Body(handle));
    --m_bodyCount;
    Slot& s = m_slots[handle];
    CountBodyLayer(s.layer, -1);
    if (s.sphereRadius > 0.0f)
    {
        s.used = false;
        m_parked.push_back(handle);
        return;
    }
    --m_otherBodyCount;
    FreeSlot(handle);
}

void BulletBridge::SetPlacement(std::uint32_t handle, const Vector3& position, const Quaternion& rotation)
{
    const Slot& s = m_slots[handle];
    btRigidBody& b = Body(handle);
    b.setWorldTransform(btTransform(ToBt(rotation), ToBt(position)) *
                        btTransform(ToBt(s.offsetRotation), ToBt(s.offsetPosition)));
    b.activate(true);
    m_world->updateSingleAabb(&b);
}

void BulletBridge::GetPlacement(std::uint32_t handle, Vector3& position, Quaternion& rotation) const
{
    const Slot& s = m_slots[handle];
    const btTransform t =
        Body(handle).getWorldTransform() * btTransform(ToBt(s.offsetRotation), ToBt(s.offsetPosition)).inverse();
    position = FromBt(t.getOrigin());
    rotation = glm::normalize(FromBt(t.getRotation()));
}

void BulletBridge::SetVelocity(std::uint32_t handle, const Vector3& linear, const Vector3& angular)
{
    btRigidBody& b = Body(handle);
    const btVector3 v = ToBt(linear);
    const btVector3 w = ToBt(angular);
    if (!b.isActive() && (v != b.getLinearVelocity() || w != b.getAngularVelocity()))
        b.activate(true);
    b.setLinearVelocity(v);
    b.setAngularVelocity(w);
}

void BulletBridge::GetVelocity(std::uint32_t handle, Vector3& linear, Vector3& angular) const
{
    const btRigidBody& b = Body(handle);
    linear = FromBt(b.getLinearVelocity());
    angular = FromBt(b.getAngularVelocity());
}

void BulletBridge::SetGravity(std::uint32_t handle, const Vector3& gravity)
{
    Body(handle).setGravity(ToBt(gravity));
}

bool BulletBridge::IsAwake(std::uint32_t handle) const { return Body(handle).isActive(); }

void BulletBridge::RefreshFilters()
{
    UpdateBodiesMeet();
    for (auto& s : m_slots)
    {
        if (!s.used)
            continue;
        if (s.body)
            m_world->removeRigidBody(static_cast<btRigidBody*>(s.object.get()));
        else
            m_world->removeCollisionObject(s.object.get());
        Insert(s);
    }
}

void BulletBridge::Step(float dt)
{
    if (m_bodyCount == 0)
        return;
    // Loose spheres (knocked-out parts: on the ground or a tree, never stacked) settle their contacts in a
    // pass or a few; Bullet's ten are for stacks and resting shapes.
    int iterations = kIterations;
    if (m_otherBodyCount == 0)
        iterations = m_broadphase->BodiesMeet() ? kSphereIterations : kLoneSphereIterations;
    m_world->getSolverInfo().m_numIterations = iterations;
    // No sub-steps: the engine already runs a fixed step.
    m_world->stepSimulation(dt, 0, dt);
}

}  // namespace Snow
