#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

#include <glm/mat3x3.hpp>

#include <cstring>

namespace Snow
{

/// An axis-aligned box in world space.
struct Aabb
{
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    bool Overlaps(const Aabb& o) const
    {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

/// A collider's volume in world space. Spheres and capsules are a segment [a, b] swept by `radius`
/// (a sphere has a == b); boxes are `center`, the unit axes in the columns of `axes` and `half` extents.
struct WorldShape
{
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 a{0.0f};
    Vector3 b{0.0f};
    float radius = 0.0f;
    Vector3 center{0.0f};
    glm::mat3 axes{1.0f};
    Vector3 half{0.0f};
    Aabb bounds;

    bool IsBox() const { return kind == ColliderShape::Box; }
};

/// The part of a collider's world volume that its world rotation and scale decide, less the position:
/// a collider that only moved places the frame it has again and gets the bits a fresh build would.
struct ShapeFrame
{
    /// The volume's centre less the object's position.
    Vector3 offset{0.0f};
    /// Capsules: half the segment, from its centre to `b`. Boxes: half the size of the bounds.
    Vector3 reach{0.0f};
};

/// The world volume of `collider` under the given world placement. Negative dimensions count as zero.
WorldShape MakeWorldShape(const Collider& collider, const Vector3& position, const Quaternion& rotation,
                          const Vector3& scale);

/// Starts `s` as `collider`'s volume under the world rotation and scale (kind, radius, axes, half) and
/// returns the rest of what they decide; `PlaceWorldShape` then puts it at a position.
ShapeFrame MakeShapeFrame(const Collider& collider, const Quaternion& rotation, const Vector3& scale,
                          WorldShape& s);

/// The offset of `collider`'s centre from its object under the world rotation and scale.
inline Vector3 FrameOffset(const Vector3& center, const Quaternion& rotation, const Vector3& scale)
{
    return rotation * (scale * center);
}
inline Vector3 FrameOffset(const Collider& collider, const Quaternion& rotation, const Vector3& scale)
{
    return FrameOffset(collider.GetCenter(), rotation, scale);
}

/// `FrameOffset` with the last result kept for the next collider turned alike (a crowd turns as one, its
/// colliders made the same): the same bits in, the same bits out.
class FrameOffsetMemo
{
public:
    Vector3 Get(const Collider& collider, const Quaternion& rotation, const Vector3& scale)
    {
        return Get(collider.GetCenter(), rotation, scale);
    }
    /// The same for a collider whose centre is `center`.
    Vector3 Get(const Vector3& center, const Quaternion& rotation, const Vector3& scale)
    {
        if (!m_valid || std::memcmp(&rotation, &m_rotation, sizeof rotation) != 0 ||
            std::memcmp(&scale, &m_scale, sizeof scale) != 0 ||
            std::memcmp(&center, &m_center, sizeof center) != 0)
        {
            m_rotation = rotation;
            m_scale = scale;
            m_center = center;
            m_offset = FrameOffset(center, rotation, scale);
            m_valid = true;
        }
        return m_offset;
    }

private:
    Quaternion m_rotation{1, 0, 0, 0};
    Vector3 m_scale{0.0f};
    Vector3 m_center{0.0f};
    Vector3 m_offset{0.0f};
    bool m_valid = false;
};

/// What `MakeShapeFrame` gives for a new world rotation under the scale `s` and `frame` were made with.
/// A sphere takes only its centre's offset from the rotation, so only that is worked out again.
inline void TurnShapeFrame(const Collider& collider, const Quaternion& rotation, const Vector3& scale,
                           WorldShape& s, ShapeFrame& frame, FrameOffsetMemo& memo)
{
    if (s.kind == ColliderShape::Sphere)
        frame.offset = memo.Get(collider, rotation, scale);
    else
        frame = MakeShapeFrame(collider, rotation, scale, s);
}

/// Puts a volume started by `MakeShapeFrame` at `position`: its centre, segment and bounds.
inline void PlaceWorldShape(WorldShape& s, const ShapeFrame& frame, const Vector3& position)
{
    const Vector3 center = position + frame.offset;
    s.center = center;
    if (s.IsBox())
    {
        s.bounds.min = center - frame.reach;
        s.bounds.max = center + frame.reach;
        return;
    }
    const Vector3 r(s.radius);
    if (s.kind == ColliderShape::Capsule)
    {
        s.a = center - frame.reach;
        s.b = center + frame.reach;
        s.bounds.min = glm::min(s.a, s.b) - r;
        s.bounds.max = glm::max(s.a, s.b) + r;
        return;
    }
    // A sphere's segment is one point, whose min and max with itself are its own bits.
    s.a = s.b = center;
    s.bounds.min = center - r;
    s.bounds.max = center + r;
}

/// Whether two volumes touch (touching surfaces count).
bool ShapesOverlap(const WorldShape& s, const WorldShape& t);

/// Whether a volume touches the sphere.
bool ShapeOverlapsSphere(const WorldShape& s, const Vector3& center, float radius);

/// The first entry of the ray origin + t * dir (dir unit length) into the volume with 0 <= t <= maxT.
/// A ray starting inside the volume does not hit it.
bool RayShape(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxT, float& t,
              Vector3& normal);

/// Squared distance between segments [p1, q1] and [p2, q2].
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

/// Squared distance between the segment [p, q] and an oriented box.
float SegmentBoxDistanceSq(const Vector3& p, const Vector3& q, const WorldShape& box);

}  // namespace Snow
