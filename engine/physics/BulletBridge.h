#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ShapeTests.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace Snow
{

/// The Bullet side of the physics world: dynamic bodies and the solid (non-trigger) colliders they can hit.
/// Triggers and overlap pairs never come here; Bullet only integrates bodies and resolves their contacts.
/// Handles are indices into slots that are reused after removal.
class BulletBridge
{
public:
    BulletBridge();
    ~BulletBridge();
    BulletBridge(const BulletBridge&) = delete;
    BulletBridge& operator=(const BulletBridge&) = delete;

    /// A solid collider that is not part of a dynamic body, at its world shape.
    std::uint32_t AddSolid(const WorldShape& shape, int layer, bool kinematic);
    void MoveSolid(std::uint32_t handle, const WorldShape& shape);
    void RemoveSolid(std::uint32_t handle);

    /// A dynamic body at the given frame, its shape made of `parts` (world shapes; may be empty).
    std::uint32_t AddBody(std::span<const WorldShape> parts, const Vector3& position,
                          const Quaternion& rotation, float mass, int layer);
    void RemoveBody(std::uint32_t handle);
    void SetPlacement(std::uint32_t handle, const Vector3& position, const Quaternion& rotation);
    void GetPlacement(std::uint32_t handle, Vector3& position, Quaternion& rotation) const;
    void SetVelocity(std::uint32_t handle, const Vector3& linear, const Vector3& angular);
    void GetVelocity(std::uint32_t handle, Vector3& linear, Vector3& angular) const;
    void SetGravity(std::uint32_t handle, const Vector3& gravity);

    /// Re-applies the layer collision table to every object.
    void RefreshFilters();
    /// One step of `dt` seconds. [Units: seconds]
    void Step(float dt);
    int BodyCount() const { return m_bodyCount; }

private:
    struct Slot
    {
        std::unique_ptr<btCollisionObject> object;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        WorldShape last;
        int layer = 0;
        bool body = false;
        bool used = false;
    };

    std::uint32_t NewSlot();
    void Insert(Slot& slot);
    void FreeSlot(std::uint32_t handle);
    btRigidBody& Body(std::uint32_t handle) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    int m_bodyCount = 0;
};

}  // namespace Snow
