#pragma once

#include "engine/core/Math.h"

#include <limits>
#include <span>
#include <vector>

namespace Snow
{

class Collider;

/// The result of a ray cast.
struct RaycastHit
{
    /// World point where the ray meets the collider's surface.
    Vector3 point{0.0f};
    /// World surface normal at `point`, unit length, facing the ray's origin side.
    Vector3 normal{0.0f, 1.0f, 0.0f};
    /// Distance from the ray's origin to `point`. [Units: world units]
    float distance = 0.0f;
    /// The collider hit; null when nothing was hit.
    Collider* collider = nullptr;
};

/// Queries of the current scene's physics world, the layer collision table and gravity.
/// Queries see every collider in the world (triggers included) whose layer is in the mask, where it stood at
/// the last physics step (or where it joined the world or last changed its shape, if that was later).
class Physics
{
public:
    /// Every layer.
    static constexpr unsigned AllLayers = 0xFFFFFFFFu;
    /// Every layer but 2 ("Ignore Raycast").
    static constexpr unsigned DefaultRaycastLayers = ~(1u << 2);
    /// A ray length without limit.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The nearest collider along the ray within `maxDistance`; colliders that contain `origin` are not hit.
    /// `direction` need not be unit length; a zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        unsigned layerMask = DefaultRaycastLayers);

    /// Every collider touching the sphere, in no particular order; `out` is cleared first. Returns the count.
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                             unsigned layerMask = AllLayers);
    /// As `OverlapSphere`, writing at most `results.size()` colliders; returns how many were written.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     unsigned layerMask = AllLayers);
    /// Whether any collider touches the sphere.
    static bool CheckSphere(const Vector3& center, float radius, unsigned layerMask = AllLayers);

    /// Layers a and b stop (or start again) colliding: no trigger pairs, no contacts between them.
    /// Every pair collides by default. [Limits: 0 <= a, b < 32; others are ignored]
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Bit mask of the layers that collide with `layer`.
    static unsigned GetLayerCollisionMask(int layer);
    /// Every layer collides with every other again.
    static void ResetLayerCollisions();
    /// Grows each time the layer table changes.
    static unsigned LayerTableVersion();

    /// Acceleration of dynamic bodies that use gravity. [Units: units / s^2; default (0, -9.81, 0)]
    static Vector3 GetGravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace Snow
