#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ShapeTests.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
struct btOverlapFilterCallback;
struct btCollisionAlgorithmCreateFunc;

namespace Snow
{

class BodyBroadphase;
class BulletSolver;
class BulletWorld;

/// The Bullet side of the physics world: dynamic bodies and the solid (non-trigger) colliders they can hit.
/// Triggers and overlap pairs never come here; Bullet only integrates bodies and resolves their contacts.
/// Handles are indices into slots that are reused after removal.
///
/// Bodies fall asleep once they come to rest (a velocity change or a new placement wakes them). A body of
/// one collider is that plain shape, centred on it, rather than a compound of one child. Bodies of two
/// different non-zero contact groups never touch each other. A removed one-sphere body keeps its Bullet
/// objects for the next body of that radius, so knock-outs in steady play cost no heap allocation. A world
/// whose bodies are all single spheres is solved in fewer passes, fewer still when no two bodies' layers
/// meet; then no body looks for another in the broadphase either, and the bodies are solved as one group.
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
                          const Quaternion& rotation, float mass, int layer, std::uint32_t contactGroup = 0);
    void RemoveBody(std::uint32_t handle);
    void SetPlacement(std::uint32_t handle, const Vector3& position, const Quaternion& rotation);
    void GetPlacement(std::uint32_t handle, Vector3& position, Quaternion& rotation) const;
    void SetVelocity(std::uint32_t handle, const Vector3& linear, const Vector3& angular);
    void GetVelocity(std::uint32_t handle, Vector3& linear, Vector3& angular) const;
    void SetGravity(std::uint32_t handle, const Vector3& gravity);
    /// Whether the body is simulated this step (false once it has fallen asleep).
    bool IsAwake(std::uint32_t handle) const;

    /// Re-applies the layer collision table to every object.
    void RefreshFilters();
    /// One step of `dt` seconds. [Units: seconds]
    void Step(float dt);
    int BodyCount() const { return m_bodyCount; }

private:
    struct Slot
    {
        std::unique_ptr<btCollisionObject> object;
        // A compound's children (empty otherwise): declared before `shape` so the compound goes first.
        std::vector<std::unique_ptr<btCollisionShape>> children;
        // The object's shape. One pointer rather than a list, so a new slot costs no list allocation.
        std::unique_ptr<btCollisionShape> shape;
        WorldShape last;
        // A plain-shape body's shape frame in its object's frame (identity for compounds).
        Vector3 offsetPosition{0.0f};
        Quaternion offsetRotation{1, 0, 0, 0};
        // Radius of a one-sphere body, whose objects are kept for reuse when it is removed; 0 otherwise.
        float sphereRadius = 0.0f;
        int layer = 0;
        bool body = false;
        bool used = false;
    };

    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    // Solver passes a step: Bullet's default, the fewer a world of nothing but one-sphere bodies needs, and
    // fewer still when those spheres cannot touch one another. A sphere's normal and friction rows against
    // a solid do not disturb each other (the normal passes through its centre), so one pass settles a lone
    // contact and a second the rare sphere touching two solids.
    static constexpr int kIterations = 10;
    static constexpr int kSphereIterations = 4;
    static constexpr int kLoneSphereIterations = 2;

    std::uint32_t NewSlot();
    std::uint32_t AddSphereBody(const WorldShape& part, const Vector3& position, const Quaternion& rotation,
                                float mass, int layer, std::uint32_t contactGroup);
    void Insert(Slot& slot);
    // Counts a body of `layer` in (+1) or out (-1) of the world and tells the broadphase whether any two
    // bodies' layers now meet; before a body is inserted, after one is removed.
    void CountBodyLayer(int layer, int change);
    void UpdateBodiesMeet();
    void FreeSlot(std::uint32_t handle);
    btRigidBody& Body(std::uint32_t handle) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<BodyBroadphase> m_broadphase;
    std::unique_ptr<BulletSolver> m_solver;
    std::unique_ptr<BulletWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    // A sphere against a sphere, box or capsule: one closed-form contact (`SphereContactAlgorithm`), with the
    // sphere first or second in the pair.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_sphereFirst;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_sphereSecond;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    // Removed one-sphere bodies, out of the world, waiting for a body of their radius.
    std::vector<std::uint32_t> m_parked;
    // Bodies in the world per layer.
    std::array<int, 32> m_bodyLayers{};
    int m_bodyCount = 0;
    // Bodies in the world that are not a single sphere.
    int m_otherBodyCount = 0;
};

}  // namespace Snow
