/*
 * Turns colliders into world-space shapes and tests those shapes for overlap with each other, with
 * a sphere or with a ray. MakeShapeFrame works out what depends on rotation and scale, and
 * PlaceWorldShape then takes the position. Round shapes are a segment a-b with a radius, handled
 * as a sphere when a equals b; boxes have a centre, axes and half extents. Overlap tests count
 * touching as overlap, while ray tests report no hit when the ray starts inside the shape.
 */
#include "engine/physics/ShapeTests.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{

float MaxAbs(float a, float b)
{
    return std::max(std::fabs(a), std::fabs(b));
}

// Projects p onto the line and clamps to the ends. A segment of almost no length returns a, which
// avoids dividing by zero.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 1e-12f)
        return a;
    const float t = Mathf::Clamp01(glm::dot(p - a, ab) / len2);
    return a + ab * t;
}

// Squared distance of x to the interval [-h, h].
float OutsideSq(float x, float h)
{
    // For h = 2, x = -3 gives o = 1 and a result of 1, while x = 1.5 lies inside and gives 0.
    const float o = std::fabs(x) - h;
    return o > 0.0f ? o * o : 0.0f;
}

// Solves t * t + 2 * b * t + cc = 0, which holds only for a unit-length d. t may be written even
// when the result is false, so callers must read it only after a hit.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxT, float& t)
{
    const Vector3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    // cc <= 0 means the ray starts in or on the sphere; b > 0 means it is heading away from the
    // centre.
    if (cc <= 0.0f || b > 0.0f)
        return false;
    const float disc = b * b - cc;
    if (disc < 0.0f)
        return false;
    // The smaller root is where the ray enters; the larger one is where it leaves.
    t = -b - std::sqrt(disc);
    return t >= 0.0f && t <= maxT;
}

// Tries the side and then the two end spheres, each limited to the best distance so far, so the
// nearest hit wins. Starting outside the capsule, the ray meets the real surface before any part
// of an end sphere that is buried in the side.
bool RayCapsule(const WorldShape& s, const Vector3& o, const Vector3& d, float maxT, float& t,
                Vector3& normal)
{
    const Vector3 ba = s.b - s.a;
    const float baba = glm::dot(ba, ba);
    const float r = s.radius;
    const Vector3 onAxis = ClosestOnSegment(o, s.a, s.b);
    if (glm::dot(o - onAxis, o - onAxis) <= r * r)
        return false;
    float best = maxT;
    bool found = false;
    if (baba > 1e-12f)
    {
        // The side: points at distance r from the axis line, between the end planes.
        const Vector3 oa = o - s.a;
        const float bard = glm::dot(ba, d);
        const float baoa = glm::dot(ba, oa);
        const float rdoa = glm::dot(d, oa);
        const float oaoa = glm::dot(oa, oa);
        // The quadratic is multiplied through by baba, so the axis need not be normalised. qa
        // falls to zero when the ray runs parallel to the axis, and then only the end spheres can
        // be hit.
        const float qa = baba - bard * bard;
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0.0f)
        {
            const float tt = (-qb - std::sqrt(h)) / qa;
            // Position along the axis, scaled so that 0 is at s.a and baba at s.b. Hits beyond
            // either end are left to the spheres.
            const float y = baoa + tt * bard;
            if (tt >= 0.0f && tt <= best && y > 0.0f && y < baba)
            {
                best = tt;
                found = true;
            }
        }
    }
    float tc = 0.0f;
    if (RaySphere(o, d, s.a, r, best, tc))
    {
        best = tc;
        found = true;
    }
    if (baba > 1e-12f && RaySphere(o, d, s.b, r, best, tc))
    {
        best = tc;
        found = true;
    }
    if (!found)
        return false;
    t = best;
    const Vector3 p = o + d * t;
    // Measuring from the nearest axis point gives the right normal for both the side and the round
    // ends.
    const Vector3 n = p - ClosestOnSegment(p, s.a, s.b);
    const float len = glm::length(n);
    normal = len > 1e-12f ? n / len : -d;
    return true;
}

// Clips the ray against the box's three slabs in box space. The axes are orthonormal, so the
// transpose is the inverse and t means the same in both spaces.
bool RayBox(const WorldShape& s, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal)
{
    const glm::mat3 inv = glm::transpose(s.axes);
    const Vector3 lo = inv * (o - s.center);
    const Vector3 ld = inv * d;
    if (std::fabs(lo.x) <= s.half.x && std::fabs(lo.y) <= s.half.y && std::fabs(lo.z) <= s.half.z)
        return false;
    float tmin = -Physics::Infinity;
    float tmax = Physics::Infinity;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing would blow up.
        if (std::fabs(ld[i]) < 1e-12f)
        {
            if (std::fabs(lo[i]) > s.half[i])
                return false;
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        // Moving toward +axis the ray enters through the -axis face, and the other way round.
        float faceSign = -1.0f;
        if (t1 > t2)
        {
            std::swap(t1, t2);
            faceSign = 1.0f;
        }
        // The ray is inside the box only once it has entered all slabs, so the latest entry gives
        // the hit and its face. With half extent 1, a ray from x = -5 along +x has t1 = 4 and t2 =
        // 6, and the normal is -x.
        if (t1 > tmin)
        {
            tmin = t1;
            axis = i;
            sign = faceSign;
        }
        tmax = std::min(tmax, t2);
    }
    // A negative tmin means the box lies behind the origin, as starts inside it were rejected
    // above.
    if (axis < 0 || tmin > tmax || tmin < 0.0f || tmin > maxT)
        return false;
    t = tmin;
    normal = s.axes[axis] * sign;
    return true;
}

bool BoxesOverlap(const WorldShape& s, const WorldShape& u)
{
    // Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge cross products.
    glm::mat3 r;
    glm::mat3 absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // glm indexes by column first, so r[j] is axis j of u expressed in the frame of s.
            r[j][i] = glm::dot(s.axes[i], u.axes[j]);
            // Nearly parallel edges have a cross product close to zero, where rounding alone could
            // look like a gap. The small margin prevents that, at the price of a slightly generous
            // test.
            absR[j][i] = std::fabs(r[j][i]) + 1e-6f;
        }
    const Vector3 tw = u.center - s.center;
    const Vector3 tl(glm::dot(tw, s.axes[0]), glm::dot(tw, s.axes[1]), glm::dot(tw, s.axes[2]));
    const Vector3& a = s.half;
    const Vector3& b = u.half;
    for (int i = 0; i < 3; ++i)
    {
        // The reach of u along face normal i of s; a centre offset greater than both reaches
        // together leaves a gap.
        const float rb = b[0] * absR[0][i] + b[1] * absR[1][i] + b[2] * absR[2][i];
        if (std::fabs(tl[i]) > a[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const float ra = a[0] * absR[j][0] + a[1] * absR[j][1] + a[2] * absR[j][2];
        const float proj = tl[0] * r[j][0] + tl[1] * r[j][1] + tl[2] * r[j][2];
        if (std::fabs(proj) > ra + b[j])
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        // The axis tested is s.axes[i] x u.axes[j], to which only the other two extents of each
        // box contribute. It is not normalised, since both sides of the comparison scale alike.
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[j][i2] + a[i2] * absR[j][i1];
            const float rb = b[j1] * absR[j2][i] + b[j2] * absR[j1][i];
            const float proj = tl[i2] * r[j][i1] - tl[i1] * r[j][i2];
            if (std::fabs(proj) > ra + rb)
                return false;
        }
    }
    return true;
}

}  // namespace

WorldShape MakeWorldShape(const Collider& collider, const Vector3& position, const Quaternion& rotation,
                          const Vector3& scale)
{
    WorldShape s;
    const ShapeFrame frame = MakeShapeFrame(collider, rotation, scale, s);
    PlaceWorldShape(s, frame, position);
    return s;
}

ShapeFrame MakeShapeFrame(const Collider& collider, const Quaternion& rotation, const Vector3& scale,
                          WorldShape& s)
{
    // Starts from defaults, so nothing from an earlier use of s survives in fields this kind does
    // not set.
    s = WorldShape{};
    s.kind = collider.GetShape();
    ShapeFrame frame;
    frame.offset = FrameOffset(collider, rotation, scale);
    switch (s.kind)
    {
        case ColliderShape::Sphere:
        {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            // A sphere stays round under uneven scale by taking the largest factor: (1, -3, 2)
            // scales the radius by 3.
            const float k = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
            s.radius = std::max(0.0f, sphere.GetRadius()) * k;
            break;
        }
        case ColliderShape::Capsule:
        {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const int axis = static_cast<int>(capsule.GetDirection());
            Vector3 unit(0.0f);
            unit[axis] = 1.0f;
            const float along = std::fabs(scale[axis]);
            const float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            s.radius = std::max(0.0f, capsule.GetRadius()) * across;
            const float halfHeight = std::max(0.0f, capsule.GetHeight()) * along * 0.5f;
            // The height includes the round ends. Radius 0.5 and height 2 along y with scale (2,
            // 3, 1) give radius 1, half height 3 and a half segment of 2. A capsule too short for
            // its radius gets 0 and becomes a sphere.
            const float segHalf = std::max(0.0f, halfHeight - s.radius);
            const Vector3 dir = rotation * unit;
            frame.reach = dir * segHalf;
            break;
        }
        case ColliderShape::Box:
        {
            const auto& box = static_cast<const BoxCollider&>(collider);
            s.axes = glm::mat3_cast(rotation);
            // Taking the absolute value keeps the extents positive under a mirroring scale.
            s.half = glm::max(glm::abs(box.GetSize() * scale) * 0.5f, Vector3(0.0f));
            const glm::mat3& m = s.axes;
            // Half the size of the world-aligned box around the rotated one: a cube of half extent
            // 1 turned 45 degrees about y reaches about 1.414 in x and z.
            frame.reach = Vector3(
                std::fabs(m[0].x) * s.half.x + std::fabs(m[1].x) * s.half.y + std::fabs(m[2].x) * s.half.z,
                std::fabs(m[0].y) * s.half.x + std::fabs(m[1].y) * s.half.y + std::fabs(m[2].y) * s.half.z,
                std::fabs(m[0].z) * s.half.x + std::fabs(m[1].z) * s.half.y + std::fabs(m[2].z) * s.half.z);
            break;
        }
    }
    return frame;
}

// Finds the closest pair of points at parameters s and t, each held to 0..1. Segments of almost no
// length are treated as points, so neither a nor e is divided by when it is near zero.
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2)
{
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    if (a <= eps && e <= eps)
        return glm::dot(r, r);
    if (a <= eps)
        t = Mathf::Clamp01(f / e);
    else
    {
        const float c = glm::dot(d1, r);
        if (e <= eps)
            s = Mathf::Clamp01(-c / a);
        else
        {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments s starts at 0 and is corrected below if t has to be clamped.
            // Take (0,0,0)-(4,0,0) and (6,1,0)-(8,1,0): t comes out as -3 and is clamped to 0, s
            // becomes 1, and the squared distance is 5.
            s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                // Clamping t moves the point on the second segment, so the best s must be found
                // again for that end.
                s = Mathf::Clamp01(-c / a);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

float SegmentBoxDistanceSq(const Vector3& p, const Vector3& q, const WorldShape& box)
{
    const glm::mat3 inv = glm::transpose(box.axes);
    const Vector3 lp = inv * (p - box.center);
    const Vector3 d = inv * (q - p);
    const Vector3& h = box.half;
    auto at = [&](float t)
    {
        const Vector3 x = lp + d * t;
        return OutsideSq(x.x, h.x) + OutsideSq(x.y, h.y) + OutsideSq(x.z, h.z);
    };
    if (glm::dot(d, d) <= 1e-12f)
        return at(0.0f);
    // The squared distance is convex and piecewise quadratic in t, with pieces ending where the point
    // crosses a face plane; minimising each piece exactly gives the exact distance.
    float cuts[8];
    int n = 0;
    // Both ends plus at most two crossings on each of three axes fill the eight entries exactly.
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(d[i]) < 1e-12f)
            continue;
        for (float face : {-h[i], h[i]})
        {
            const float t = (face - lp[i]) / d[i];
            if (t > 0.0f && t < 1.0f)
                cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    // Insertion sort: at most eight values.
    for (int i = 1; i < n; ++i)
        for (int k = i; k > 0 && cuts[k - 1] > cuts[k]; --k) std::swap(cuts[k - 1], cuts[k]);
    float best = std::min(at(0.0f), at(1.0f));
    for (int k = 0; k + 1 < n; ++k)
    {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        // Equal cuts, as when the segment passes through a box edge, make an empty piece.
        if (t1 - t0 <= 0.0f)
            continue;
        // No face plane is crossed within a piece, so its midpoint shows which side of each face
        // the whole piece is on.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f;
        float qb = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float x = lp[i] + d[i] * mid;
            float e = 0.0f;
            // Outside a face, the distance along this axis is e + d[i] * t. The squares add up to
            // qa * t * t + qb * t plus a constant, which does not affect where the minimum lies.
            if (x > h[i])
                e = lp[i] - h[i];
            else if (x < -h[i])
                e = lp[i] + h[i];
            else
                continue;
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * e;
        }
        // The vertex of the parabola, held to the piece. When qa is about zero the distance hardly
        // changes along the piece, so its start will do.
        const float t = qa > 1e-12f ? Mathf::Clamp(-qb / (2.0f * qa), t0, t1) : t0;
        best = std::min(best, at(t));
        if (best <= 0.0f)
            return 0.0f;
    }
    return best;
}

bool ShapesOverlap(const WorldShape& s, const WorldShape& t)
{
    if (!s.IsBox() && !t.IsBox())
    {
        const float r = s.radius + t.radius;
        // Two spheres need only the distance between centres, which skips the segment solver.
        if (s.a == s.b && t.a == t.b)
        {
            const Vector3 d = s.a - t.a;
            return glm::dot(d, d) <= r * r;
        }
        return SegmentSegmentDistanceSq(s.a, s.b, t.a, t.b) <= r * r;
    }
    if (s.IsBox() && t.IsBox())
        return BoxesOverlap(s, t);
    const WorldShape& box = s.IsBox() ? s : t;
    const WorldShape& seg = s.IsBox() ? t : s;
    return SegmentBoxDistanceSq(seg.a, seg.b, box) <= seg.radius * seg.radius;
}

bool ShapeOverlapsSphere(const WorldShape& s, const Vector3& center, float radius)
{
    // A segment with both ends at the centre turns the segment test into a point-to-box distance.
    if (s.IsBox())
        return SegmentBoxDistanceSq(center, center, s) <= radius * radius;
    const float r = s.radius + radius;
    if (s.a == s.b)
    {
        const Vector3 d = s.a - center;
        return glm::dot(d, d) <= r * r;
    }
    return SegmentSegmentDistanceSq(s.a, s.b, center, center) <= r * r;
}

// dir must have unit length, because the sphere and capsule equations leave out its squared
// length. t and normal are meaningful only when this returns true.
bool RayShape(const WorldShape& s, const Vector3& origin, const Vector3& dir, float maxT, float& t,
              Vector3& normal)
{
    if (s.IsBox())
        return RayBox(s, origin, dir, maxT, t, normal);
    if (s.a == s.b)
    {
        if (!RaySphere(origin, dir, s.a, s.radius, maxT, t))
            return false;
        const Vector3 n = origin + dir * t - s.a;
        const float len = glm::length(n);
        // With a radius near zero the hit point falls on the centre and gives no direction, so the
        // normal faces back along the ray.
        normal = len > 1e-12f ? n / len : -dir;
        return true;
    }
    return RayCapsule(s, origin, dir, maxT, t, normal);
}

}  // namespace Snow
