/*
 * Tests the exact overlap and segment-to-box distance functions on shapes built directly, with no
 * scene or physics world. Three builders fill in the fields that each kind of shape uses, and the
 * tests compare results with distances worked out by hand, many of them chosen just to either side
 * of contact.
 */
#include "engine/physics/ShapeTests.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Snow;

namespace
{
// Both segment ends sit on the centre, which makes the sphere a capsule of zero length.
WorldShape Ball(const Vector3& c, float r)
{
    WorldShape s;
    s.kind = ColliderShape::Sphere;
    s.a = s.b = s.center = c;
    s.radius = r;
    return s;
}

// The points a and b are the ends of the inner segment, so the whole capsule is longer than their
// distance by 2 * r.
WorldShape Capsule(const Vector3& a, const Vector3& b, float r)
{
    WorldShape s;
    s.kind = ColliderShape::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = r;
    return s;
}

// Takes half extents, so {1, 1, 1} is a cube with sides of 2, and euler angles in degrees. The
// segment ends and radius are not set.
WorldShape Cube(const Vector3& c, const Vector3& half, const Vector3& euler = Vector3(0.0f))
{
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.center = c;
    s.half = half;
    s.axes = glm::mat3_cast(EulerToQuaternion(euler));
    return s;
}
}  // namespace

TEST(ShapeTests, OverlapIsExactForEveryPairOfKinds)
{
    struct Case
    {
        const char* what;
        WorldShape a;
        WorldShape b;
        bool overlap;
    };
    // Touching counts as overlap. Close pairs bracket the contact distance: the capsule beside the
    // box edge is 0.3 * sqrt(2), about 0.424, away, between radii 0.42 and 0.43. The diagonal
    // capsule runs along x + z = 0.4, so it is 1.6 / sqrt(2), about 1.131, from the turned box's
    // centre and 0.131 from its face, between 0.12 and 0.14.
    const Case cases[] = {
        {"spheres touching", Ball({0, 0, 0}, 1), Ball({2, 0, 0}, 1), true},
        {"spheres apart", Ball({0, 0, 0}, 1), Ball({2.01f, 0, 0}, 1), false},
        {"crossed capsules", Capsule({-2, 0, 0}, {2, 0, 0}, 0.2f), Capsule({0, 0.3f, -2}, {0, 0.3f, 2}, 0.2f),
         true},
        {"parallel capsules apart", Capsule({-2, 0, 0}, {2, 0, 0}, 0.2f),
         Capsule({-2, 0.5f, 0}, {2, 0.5f, 0}, 0.2f), false},
        {"sphere at a box corner", Ball({1.5f, 1.5f, 1.5f}, 0.8f), Cube({0, 0, 0}, {1, 1, 1}), false},
        {"sphere on a box face", Ball({1.7f, 0, 0}, 0.8f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"capsule grazing a box edge", Capsule({-3, 1.3f, 1.3f}, {3, 1.3f, 1.3f}, 0.43f),
         Cube({0, 0, 0}, {1, 1, 1}), true},
        {"capsule beside a box edge", Capsule({-3, 1.3f, 1.3f}, {3, 1.3f, 1.3f}, 0.42f),
         Cube({0, 0, 0}, {1, 1, 1}), false},
        {"capsule through a box", Capsule({0, -5, 0}, {0, 5, 0}, 0.1f), Cube({0, 0, 0}, {1, 1, 1}), true},
        {"diagonal capsule along a turned box's face", Capsule({-3, 0, 3.4f}, {3.4f, 0, -3}, 0.12f),
         Cube({1, 0, 1}, {1, 1, 1}, {0, 45, 0}), false},
        {"diagonal capsule on a turned box's face", Capsule({-3, 0, 3.4f}, {3.4f, 0, -3}, 0.14f),
         Cube({1, 0, 1}, {1, 1, 1}, {0, 45, 0}), true},
        {"boxes face to face", Cube({0, 0, 0}, {1, 1, 1}), Cube({2, 0, 0}, {1, 1, 1}), true},
        // Cubes turned about z and about x meet edge to edge at a height of 2 * sqrt(2); only the axis across
        // both edges separates them just above it.
        {"turned boxes edge to edge apart", Cube({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         Cube({0, 2.9f, 0}, {1, 1, 1}, {45, 0, 0}), false},
        {"turned boxes edge to edge crossing", Cube({0, 0, 0}, {1, 1, 1}, {0, 0, 45}),
         Cube({0, 2.75f, 0}, {1, 1, 1}, {45, 0, 0}), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on which shape comes first.
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(ShapeTests, SegmentBoxDistanceMatchesTheClosestPoints)
{
    const WorldShape box = Cube({0, 0, 0}, {1, 2, 3});
    // A segment of no length acts as a point: 3 - 1 = 2 from the face, squared 4.
    EXPECT_NEAR(SegmentBoxDistanceSq({3, 0, 0}, {3, 0, 0}, box), 4.0f, 1e-5f);
    // Passes the edge 1 away in x and 1 away in y, so the squared distance is 1 + 1 = 2.
    EXPECT_NEAR(SegmentBoxDistanceSq({2, 3, -10}, {2, 3, 10}, box), 2.0f, 1e-5f);
    EXPECT_NEAR(SegmentBoxDistanceSq({0, 0, -10}, {0, 0, 10}, box), 0.0f, 1e-6f);
    // A slanted segment whose nearest point is in its middle, off the box's corner edge.
    EXPECT_NEAR(SegmentBoxDistanceSq({0, 4, 0}, {4, 0, 0}, box), 0.5f, 1e-5f);
}
