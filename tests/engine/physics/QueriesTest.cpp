#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/VectorNear.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <span>

using namespace Snow;

namespace
{
class Queries : public PhysicsTest::PhysicsTestBase
{
};

}  // namespace

TEST_F(Queries, RaycastReportsPointNormalDistanceAndColliderForEachShape)
{
    BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10}, false);
    SphereCollider* ball = Sphere("ball", {3, 1, 0}, 0.5f, true);
    auto* pole = Object("pole", {-3, 1, 0})->AddComponent<CapsuleCollider>();
    pole->SetRadius(0.25f);
    pole->SetHeight(2.0f);
    auto* tilted = Box("tilted", {0, 1, 4}, {1, 1, 1}, false);
    tilted->GetTransform().SetEulerAngles({0, 0, 45});
    Step();

    struct Case
    {
        Vector3 origin;
        Vector3 direction;
        Collider* collider;
        Vector3 point;
        Vector3 normal;
        float distance;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{1, 5, 1}, {0, -1, 0}, ground, {1, 0, 1}, {0, 1, 0}, 5.0f},
        {{3, 1, -5}, {0, 0, 2}, ball, {3, 1, -0.5f}, {0, 0, -1}, 4.5f},
        {{-6, 1, 0}, {1, 0, 0}, pole, {-3.25f, 1, 0}, {-1, 0, 0}, 2.75f},
        {{-3, 6, 0}, {0, -1, 0}, pole, {-3, 2, 0}, {0, 1, 0}, 4.0f},
        // Turned 45 degrees about z, the cube's upper left face is 0.5 from its centre along (-h, h, 0).
        {{-0.2f, 6, 4}, {0, -1, 0}, tilted, {-0.2f, 1 + h - 0.2f, 4}, {-h, h, 0}, 5 - h + 0.2f},
    };
    for (const Case& c : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, Physics::Infinity, hit))
            << c.collider->GetSceneObject().GetName();
        EXPECT_EQ(hit.collider, c.collider);
        EXPECT_THAT(hit.point, SnowTest::IsNear(c.point));
        EXPECT_THAT(hit.normal, SnowTest::IsNear(c.normal));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}

TEST_F(Queries, RaycastHonoursMaskDistanceAndOrigin)
{
    Box("ground", {0, -0.5f, 0}, {10, 1, 10}, false, 8);
    SphereCollider* near = Sphere("near", {0, 2, 0}, 0.5f, false, 9);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 100.0f, hit, 1u << 8));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "ground");
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 2.0f, hit, 1u << 8));
    // A ray starting inside a collider does not hit it; a zero direction hits nothing.
    EXPECT_TRUE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "ground");
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, 100.0f, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 5, 0}, {0, -1, 0}, 100.0f, hit));
}

TEST_F(Queries, RaycastAlongTheCourseFindsTheNearestFarAway)
{
    for (int i = 1; i <= 20; ++i) Sphere("tree" + std::to_string(i), {0, 0, 50.0f * i}, 1.0f, false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 120}, {0, 0, 1}, Physics::Infinity, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tree3");
    EXPECT_NEAR(hit.distance, 29.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 120}, {0, 0, -1}, Physics::Infinity, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "tree2");
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersOnMaskedLayers)
{
    BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 600}, false, 8);
    SphereCollider* trigger = Sphere("trigger", {0, 0.5f, 0}, 0.3f, true, 9);
    Sphere("far", {0, 0.5f, 3}, 0.3f, false, 9);

    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0.3f, 0}, 0.4f, found), 2);
    EXPECT_TRUE(std::find(found.begin(), found.end(), ground) != found.end());
    EXPECT_TRUE(std::find(found.begin(), found.end(), trigger) != found.end());
    EXPECT_EQ(Physics::OverlapSphere({0, 0.3f, 0}, 0.4f, found, 1u << 8), 1);
    EXPECT_EQ(found.front(), ground);
    EXPECT_FALSE(Physics::CheckSphere({0, 1.0f, 0}, 0.4f, 1u << 8));
    EXPECT_TRUE(Physics::CheckSphere({0, 0.35f, 0}, 0.4f, 1u << 8));
    EXPECT_TRUE(Physics::CheckSphere({0, 0.35f, 299}, 0.4f, 1u << 8));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.35f, 0}, -1.0f));

    std::array<Collider*, 1> one{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.3f, 0}, 0.4f, one), 1);
    EXPECT_NE(one[0], nullptr);
}

TEST_F(Queries, QueriesSeeMovesAfterTheNextStep)
{
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.5f, false);
    MoveTo(ball, {0, 0, 40});
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    Step();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 40}, 0.1f));
}

namespace
{
template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool SameShape(const WorldShape& s, const WorldShape& t)
{
    return s.kind == t.kind && SameBits(s.a, t.a) && SameBits(s.b, t.b) && SameBits(s.radius, t.radius) &&
           SameBits(s.center, t.center) && SameBits(s.axes, t.axes) && SameBits(s.half, t.half) &&
           SameBits(s.bounds.min, t.bounds.min) && SameBits(s.bounds.max, t.bounds.max);
}
}  // namespace

// A collider that only moves, or only turns, keeps the parts of its volume that did not change; through
// moves, turns, scalings and edits of the collider its volume must stay that of a fresh build, bit for bit.
TEST_F(Queries, AColliderVolumeStaysThatOfAFreshBuildThroughMovesTurnsScalesAndEdits)
{
    SceneObject* parent = Object("parent", {1, 2, 3});
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.4f, true);
    auto* pole = Object("pole", {0, 0, 0})->AddComponent<CapsuleCollider>();
    pole->SetDirection(CapsuleAxis::X);
    BoxCollider* crate = Box("crate", {0, 0, 0}, {1, 2, 3}, false);
    // Two spheres turned alike but for their centres: what one worked out must not pass for the other's.
    SphereCollider* other = Sphere("other", {0, 0, 0}, 0.4f, true);
    const std::array<Collider*, 4> colliders{ball, pole, crate, other};
    for (Collider* c : colliders)
    {
        c->GetTransform().SetParent(&parent->GetTransform(), false);
        c->GetTransform().SetLocalPosition({0.3f, 0.1f, -0.2f});
        c->SetCenter({0.0f, 0.25f, 0.1f});
    }
    other->SetCenter({0.1f, -0.2f, 0.0f});
    auto check = [&](int step, std::span<Collider* const> which)
    {
        for (Collider* c : which)
        {
            const Transform& t = c->GetTransform();
            const WorldShape* held = World().WorldShapeOf(*c);
            ASSERT_NE(held, nullptr);
            EXPECT_TRUE(SameShape(*held, MakeWorldShape(*c, t.Position(), t.Rotation(), t.LossyScale())))
                << c->GetSceneObject().GetName() << " at step " << step;
        }
    };
    Transform& pt = parent->GetTransform();
    for (int step = 0; step < 40; ++step)
    {
        pt.SetPosition(pt.Position() + Vector3(0.07f, 0.0f, 0.31f));
        if (step % 3 != 0)
            pt.SetEulerAngles({0.0f, 7.0f * static_cast<float>(step), 0.0f});
        if (step % 7 == 3)
            pt.SetLocalScale(Vector3(1.0f + 0.1f * static_cast<float>(step % 5), 1.0f, 0.9f));
        if (step % 11 == 5)
        {
            ball->SetRadius(0.3f + 0.01f * static_cast<float>(step));
            pole->SetHeight(2.0f + 0.05f * static_cast<float>(step));
            crate->SetSize({1.0f, 2.0f, 1.0f + 0.1f * static_cast<float>(step)});
            // Edited between steps, the volume is already the new one.
            check(step, std::array<Collider*, 3>{ball, pole, crate});
        }
        if (step % 13 == 6)
            for (Collider* c : colliders) c->SetCenter(c->GetCenter() + Vector3(0.05f, 0.0f, 0.0f));
        Step();
        check(step, colliders);
    }
}
