/*
 * Forwards the static queries to the current scene's `PhysicsWorld`, and keeps the layer table and
 * gravity in one static object outside any scene, so both carry over from scene to scene. Without
 * a current scene the queries report no hit or a count of 0. Setters never call the world: it
 * compares the table's version and reads gravity during its own step.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <array>

namespace Snow
{

namespace
{

struct Settings
{
    std::array<unsigned, 32> masks;
    unsigned version = 1;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    Settings() { masks.fill(Physics::AllLayers); }
};

Settings& Current()
{
    // Built on first use, so calls made during static initialisation elsewhere find the masks
    // already filled.
    static Settings s;
    return s;
}

bool ValidLayer(int layer)
{
    return layer >= 0 && layer < 32;
}

PhysicsWorld* World()
{
    Scene* scene = Scene::CurrentOrNull();
    return scene ? &scene->GetSystem<PhysicsWorld>() : nullptr;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      unsigned layerMask)
{
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, maxDistance, hit, layerMask);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                           unsigned layerMask)
{
    // Cleared before the world is looked up, so without a scene the caller gets an empty list, not
    // old results.
    out.clear();
    if (PhysicsWorld* w = World())
        w->OverlapSphere(center, radius, out, layerMask);
    return static_cast<int>(out.size());
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   unsigned layerMask)
{
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, results, layerMask) : 0;
}

bool Physics::CheckSphere(const Vector3& center, float radius, unsigned layerMask)
{
    PhysicsWorld* w = World();
    return w && w->CheckSphere(center, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a) || !ValidLayer(b))
        return;
    Settings& s = Current();
    // The table stays symmetric: ignoring 3 and 5 clears bit 5 of mask 3 and bit 3 of mask 5. With
    // a == b both references name one mask, and the same bit is written twice.
    unsigned& ma = s.masks[static_cast<size_t>(a)];
    unsigned& mb = s.masks[static_cast<size_t>(b)];
    const unsigned oldA = ma;
    const unsigned oldB = mb;
    if (ignore)
    {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    }
    else
    {
        ma |= 1u << b;
        mb |= 1u << a;
    }
    // A new version makes the world re-sync every live collider at its next step, so repeating a
    // setting must not raise it.
    if (ma != oldA || mb != oldB)
        ++s.version;
}

bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    if (!ValidLayer(a) || !ValidLayer(b))
        return false;
    return (Current().masks[static_cast<size_t>(a)] & (1u << b)) == 0;
}

unsigned Physics::GetLayerCollisionMask(int layer)
{
    return ValidLayer(layer) ? Current().masks[static_cast<size_t>(layer)] : 0u;
}

void Physics::ResetLayerCollisions()
{
    Settings& s = Current();
    // The first altered mask resets the whole table with a single version increase; an untouched
    // table keeps its version.
    for (unsigned m : s.masks)
        if (m != AllLayers)
        {
            s.masks.fill(AllLayers);
            ++s.version;
            return;
        }
}

unsigned Physics::LayerTableVersion()
{
    return Current().version;
}

Vector3 Physics::GetGravity()
{
    return Current().gravity;
}

void Physics::SetGravity(const Vector3& gravity)
{
    Current().gravity = gravity;
}

}  // namespace Snow
