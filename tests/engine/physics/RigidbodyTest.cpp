#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace Snow;

namespace
{
class Bodies : public PhysicsTest::PhysicsTestBase
{
protected:
    Rigidbody* Ball(const std::string& name, const Vector3& position, bool kinematic, int layer = 0)
    {
        SphereCollider* c = Sphere(name, position, 0.25f, false, layer);
        auto* rb = c->GetSceneObject().AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
};
}  // namespace

TEST_F(Bodies, ADynamicBodyFallsOntoTheGroundAndAKinematicOneStays)
{
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    Rigidbody* falling = Ball("falling", {0, 3, 0}, false);
    Rigidbody* held = Ball("held", {2, 3, 0}, true);
    held->SetVelocity({0, -5, 0});
    Step(150);
    EXPECT_NEAR(falling->GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(held->GetTransform().Position().y, 3.0f, 1e-6f);
    EXPECT_EQ(World().DynamicBodyCount(), 1);
}

// Solids rest in Bullet (no bounds refreshed, no contacts among themselves); a moved or newly placed one
// must still be met where it is now, by a body falling onto it and by one rolling against it.
TEST_F(Bodies, BodiesMeetSolidsWhereTheyAreAfterTheyMoved)
{
    BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10}, false);
    Box("pad", {20, -0.5f, 0}, {4, 1, 4}, false);
    // A body somewhere keeps the solids in Bullet long enough for them to come to rest there.
    Ball("first", {20, 3, 0}, false);
    Step(100);
    ground->GetTransform().SetPosition({0, 1.5f, 0});
    Rigidbody* second = Ball("second", {3, 5, 0}, false);
    Step(150);
    EXPECT_NEAR(second->GetTransform().Position().y, 2.25f, 0.05f);

    // A trunk standing on the ground stops a ball sent against it.
    auto* trunk = Object("trunk", {0, 3, 4})->AddComponent<CapsuleCollider>();
    trunk->SetRadius(0.3f);
    trunk->SetHeight(2.0f);
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rolling = Ball("rolling", {0, 3, 0}, false);
    rolling->SetVelocity({0, 0, 4});
    Step(100);
    EXPECT_LT(rolling->GetTransform().Position().z, 4.0f - 0.5f);
}

// Spheres meet boxes, capsules and spheres at their surfaces, from outside and from inside a box.
TEST_F(Bodies, SpheresMeetBoxesCapsulesAndSpheresAtTheirSurfaces)
{
    Physics::SetGravity({0, 0, 0});
    Box("block", {0, 0, 0}, {4, 2, 4}, false);
    // Started just under the top face, inside: out through that face, the nearest one.
    Rigidbody* buried = Ball("buried", {0.5f, 0.8f, 0.5f}, false);
    Rigidbody* left = Ball("left", {-3, 5, 0}, false);
    Rigidbody* right = Ball("right", {3, 5, 0}, false);
    left->SetVelocity({3, 0, 0});
    right->SetVelocity({-3, 0, 0});
    Step(60);
    EXPECT_GT(buried->GetTransform().Position().y, 1.0f + 0.25f - 0.05f);
    EXPECT_NEAR(buried->GetTransform().Position().x, 0.5f, 0.05f);
    // Head on, they bounce apart rather than pass through each other.
    EXPECT_LT(left->GetTransform().Position().x, -0.25f + 0.02f);
    EXPECT_GT(right->GetTransform().Position().x, 0.25f - 0.02f);
    EXPECT_LE(left->GetVelocity().x, 0.0f);
    EXPECT_GE(right->GetVelocity().x, 0.0f);
}

// Bodies look for one another only while two of their layers meet; the pairs must come back when a body
// that meets them arrives, and when the layer table lets them meet.
TEST_F(Bodies, BodiesPairWithEachOtherOnlyWhereTheirLayersMeet)
{
    Physics::IgnoreLayerCollision(3, 3);
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    Rigidbody* lower = Ball("lower", {0, 0.25f, 0}, false, 3);
    Rigidbody* upper = Ball("upper", {0, 1.5f, 0}, false, 3);
    Step(100);
    EXPECT_NEAR(lower->GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(upper->GetTransform().Position().y, 0.25f, 0.05f);

    // Dropped onto them, a body of a layer that meets theirs comes to rest on top.
    Rigidbody* other = Ball("other", {0, 2.0f, 0}, false, 4);
    Step(100);
    EXPECT_NEAR(other->GetTransform().Position().y, 0.75f, 0.05f);

    // Once the layer meets itself, two of its bodies sent at each other no longer pass through.
    Physics::SetGravity({0, 0, 0});
    Physics::IgnoreLayerCollision(3, 3, false);
    Rigidbody* left = Ball("left", {-3, 5, 0}, false, 3);
    Rigidbody* right = Ball("right", {3, 5, 0}, false, 3);
    left->SetVelocity({3, 0, 0});
    right->SetVelocity({-3, 0, 0});
    Step(60);
    EXPECT_LT(left->GetTransform().Position().x, -0.25f + 0.02f);
    EXPECT_GT(right->GetTransform().Position().x, 0.25f - 0.02f);
}

// Solids made while no body could touch them join Bullet once one of a layer they meet appears, each in
// its turn: a body of another layer leaves them waiting, and one that left meanwhile never joins.
TEST_F(Bodies, SolidsJoinBulletOnceABodyOfALayerTheyMeetAppears)
{
    Physics::IgnoreLayerCollision(3, 5);
    Box("waits", {0, -0.5f, 0}, {4, 1, 4}, false, 5);
    Box("met", {10, -0.5f, 0}, {4, 1, 4}, false, 6);
    BoxCollider* gone = Box("gone", {20, -0.5f, 0}, {4, 1, 4}, false, 5);
    Step(5);
    gone->SetEnabled(false);
    Rigidbody* first = Ball("first", {10, 2, 0}, false, 3);
    Rigidbody* passing = Ball("passing", {0, 2, 0}, false, 3);
    Step(100);
    EXPECT_NEAR(first->GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_LT(passing->GetTransform().Position().y, -1.0f);

    // Many more come and go on the waiting layer (a level's debris, back to the pool) before one can.
    for (int round = 0; round < 3; ++round)
    {
        std::vector<BoxCollider*> debris;
        for (int i = 0; i < 400; ++i)
            debris.push_back(Box("debris", {100.0f + static_cast<float>(i), -0.5f, 0}, {0.5f, 0.5f, 0.5f}, false, 5));
        Step(1);
        for (BoxCollider* d : debris) d->SetEnabled(false);
    }

    Rigidbody* second = Ball("second", {0, 2, 0}, false, 4);
    Rigidbody* through = Ball("through", {20, 2, 0}, false, 4);
    Step(100);
    EXPECT_NEAR(second->GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_LT(through->GetTransform().Position().y, -1.0f);
}

TEST_F(Bodies, SwitchingToDynamicStartsFromTheObjectsPlacementAndBackStopsIt)
{
    Physics::SetGravity({0, 0, 0});
    Rigidbody* part = Ball("part", {0, 1, 0}, true);
    part->GetTransform().SetPosition({5, 1, 5});
    Step();
    part->SetIsKinematic(false);
    part->SetVelocity({1, 0, 0});
    Step(50);
    EXPECT_NEAR(part->GetTransform().Position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(part->GetTransform().Position().z, 5.0f, 1e-3f);

    part->SetIsKinematic(true);
    part->GetTransform().SetPosition({0, 1, 0});
    Step(10);
    EXPECT_EQ(part->GetTransform().Position(), Vector3(0, 1, 0));
    EXPECT_EQ(World().DynamicBodyCount(), 0);
}

TEST_F(Bodies, ExplosionPushesOutwardWithLinearFalloffAndNoLift)
{
    Physics::SetGravity({0, 0, 0});
    const Vector3 centre{0, 1, 0};
    Rigidbody* close = Ball("close", {1, 1, 0}, false);
    Rigidbody* far = Ball("far", {0, 1, -3}, false);
    Rigidbody* above = Ball("above", {0, 3, 0}, false);
    Rigidbody* outside = Ball("outside", {6, 1, 0}, false);
    Rigidbody* kinematic = Ball("kinematic", {-1, 1, 0}, true);
    for (Rigidbody* rb : {close, far, above, outside, kinematic}) rb->AddExplosionForce(200.0f, centre, 5.0f);
    Step();

    // Force 200 * (1 - d / 5) on mass 1 over one 0.02 s step.
    EXPECT_NEAR(close->GetVelocity().x, 200.0f * 0.8f * 0.02f, 1e-3f);
    EXPECT_NEAR(close->GetVelocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(far->GetVelocity().z, -200.0f * 0.4f * 0.02f, 1e-3f);
    EXPECT_NEAR(far->GetVelocity().y, 0.0f, 1e-5f);
    // Straight up from the centre is pushed up by the falloff only, nothing more.
    EXPECT_NEAR(above->GetVelocity().y, 200.0f * 0.6f * 0.02f, 1e-3f);
    EXPECT_EQ(outside->GetVelocity(), Vector3(0.0f));
    EXPECT_EQ(kinematic->GetVelocity(), Vector3(0.0f));

    // A body at the centre itself has no direction to go.
    Rigidbody* atCentre = Ball("atCentre", centre, false);
    atCentre->AddExplosionForce(300.0f, centre, 3.0f);
    Step();
    EXPECT_EQ(atCentre->GetVelocity(), Vector3(0.0f));
}

TEST_F(Bodies, ForceModesDragAndGravitySwitch)
{
    Physics::SetGravity({0, -10, 0});
    Rigidbody* heavy = Ball("heavy", {0, 10, 0}, false);
    heavy->SetMass(2.0f);
    heavy->SetUseGravity(false);
    heavy->AddForce({10, 0, 0}, ForceMode::Impulse);
    Rigidbody* dragged = Ball("dragged", {5, 10, 0}, false);
    dragged->SetUseGravity(false);
    dragged->SetVelocity({0, 0, 10});
    dragged->SetDrag(5.0f);
    Rigidbody* dropping = Ball("dropping", {10, 10, 0}, false);
    Step();
    EXPECT_NEAR(heavy->GetVelocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(heavy->GetVelocity().y, 0.0f, 1e-6f);
    EXPECT_NEAR(dragged->GetVelocity().z, 10.0f / 1.1f, 1e-3f);
    EXPECT_NEAR(dropping->GetVelocity().y, -0.2f, 1e-4f);
}

TEST_F(Bodies, DynamicBodiesCarryTheirTriggersThroughPairs)
{
    Physics::SetGravity({0, 0, 0});
    SphereCollider* zone = Sphere("zone", {0, 0, 5}, 1.0f, true);
    PhysicsTest::Recorder* log = Record(zone);
    Rigidbody* part = Ball("part", {0, 0, 0}, false);
    part->SetVelocity({0, 0, 10});
    Step(50);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter:part", "exit:part"}));
}

TEST_F(Bodies, DisablingABodysObjectTakesItOutAndBadValuesAreRefused)
{
    Rigidbody* part = Ball("part", {0, 1, 0}, false);
    Step();
    EXPECT_EQ(World().DynamicBodyCount(), 1);
    part->GetSceneObject().SetActive(false);
    Step();
    EXPECT_EQ(World().DynamicBodyCount(), 0);
    part->SetVelocity({NAN, 0, 0});
    part->SetMass(-3.0f);
    part->AddForce({INFINITY, 0, 0});
    part->GetSceneObject().SetActive(true);
    Step();
    EXPECT_TRUE(std::isfinite(part->GetTransform().Position().x));
    EXPECT_GT(part->GetMass(), 0.0f);

    // A placement that is not a number is ignored; a real one later is taken up.
    part->GetTransform().SetPosition({NAN, 0, 0});
    Step(2);
    part->GetTransform().SetPosition({0, 5, 0});
    Step(2);
    EXPECT_EQ(World().DynamicBodyCount(), 1);
    EXPECT_LT(part->GetTransform().Position().y, 5.0f);
    EXPECT_TRUE(std::isfinite(part->GetTransform().Position().y));
}

// A body keeps its place in the world while it exists, in the world or out of it; a destroyed one's place
// goes to a body made after it. Bodies switched, destroyed and made before one step each move as their own.
TEST_F(Bodies, BodiesSwitchedDestroyedAndMadeBetweenStepsEachMoveAsTheirOwn)
{
    Box("ground", {0, -0.5f, 0}, {40, 1, 40}, false);
    Rigidbody* a = Ball("a", {0, 3, 0}, false);
    Rigidbody* b = Ball("b", {4, 3, 0}, false);
    Step();
    a->SetEnabled(false);
    GetScene().DestroyImmediate(&b->GetSceneObject());
    Rigidbody* c = Ball("c", {8, 6, 0}, false);
    Rigidbody* d = Ball("d", {12, 9, 0}, true);
    a->SetEnabled(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(World().DynamicBodyCount(), 2);
    Step(150);
    for (Rigidbody* fallen : {a, c})
        EXPECT_NEAR(fallen->GetTransform().Position().y, 0.25f, 0.05f) << fallen->GetSceneObject().GetName();
    EXPECT_NEAR(a->GetTransform().Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(c->GetTransform().Position().x, 8.0f, 0.05f);
    EXPECT_NEAR(d->GetTransform().Position().y, 9.0f, 1e-6f) << "kinematic: stays";
}
