#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/content/GameContent.h"
#include "game/crowd/Controller.h"
#include "game/crowd/Trail.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <vector>

namespace
{

using Snow::Vector3;

// Runs after the controller's own physics tick on the same object, so it sees what that tick set before
// the physics step moves anything.
class TickProbe : public Snow::Component
{
public:
    Snow::Rigidbody* body = nullptr;
    std::vector<float> drags;
    std::vector<Vector3> velocities;

protected:
    void PhysicsTick(float /*dt*/) override
    {
        drags.push_back(body->GetDrag());
        velocities.push_back(body->GetVelocity());
    }
};

struct Board
{
    Snow::SceneObject* obj = nullptr;
    Controller* controller = nullptr;
    Snow::Rigidbody* body = nullptr;
    Snow::AudioSource* noise = nullptr;
    Snow::AudioSource* wind = nullptr;
    Snow::ParticleSystem* spray = nullptr;
    Snow::Transform* snow = nullptr;
    TickProbe* probe = nullptr;
};

class ControllerTest : public SnowTest::EngineTest
{
protected:
    ControllerTest() { RegisterGameContent(); }
    ~ControllerTest() override { Snow::Input::Reset(); }

    // Empties the scene between the cases of a table.
    void Clear()
    {
        std::vector<Snow::SceneObject*> roots;
        GetScene().GetRootObjects(roots);
        for (Snow::SceneObject* r : roots) GetScene().DestroyImmediate(r);
        Snow::Input::Reset();
    }

    // A slab of ground whose top face is at `top`, spanning x from `minX` to `maxX`. It is 0.4 thick, so a
    // ray from 0.2 above a top at 0 measures exactly 0.2 in floats.
    Snow::BoxCollider* Ground(float top, float minX = -20.0f, float maxX = 20.0f)
    {
        Snow::SceneObject* g = GetScene().CreateObject("Ground");
        g->GetTransform().SetPosition({(minX + maxX) * 0.5f, top - 0.2f, 0.0f});
        auto* box = g->AddComponent<Snow::BoxCollider>();
        box->SetSize({maxX - minX, 0.4f, 400.0f});
        return box;
    }

    // A board without gravity or collider, so its speed stays what the test gives it; its ray origins sit
    // `rayHeight` above its position, a quarter unit to either side.
    Board MakeBoard(const Vector3& pos, float rayHeight, const Vector3& velocity)
    {
        Snow::Scene& scene = GetScene();
        Snow::Scene::BuildScope build(scene);
        Board b;
        b.obj = scene.CreateObject("Board");
        b.obj->GetTransform().SetPosition(pos);
        b.body = b.obj->AddComponent<Snow::Rigidbody>();
        b.body->SetUseGravity(false);
        b.body->SetVelocity(velocity);
        b.controller = b.obj->AddComponent<Controller>();
        b.probe = b.obj->AddComponent<TickProbe>();
        b.probe->body = b.body;
        Snow::SceneObject* left = scene.CreateObject("L", &b.obj->GetTransform());
        left->GetTransform().SetLocalPosition({0.25f, rayHeight, 0.0f});
        Snow::SceneObject* right = scene.CreateObject("R", &b.obj->GetTransform());
        right->GetTransform().SetLocalPosition({-0.25f, rayHeight, 0.0f});
        b.noise = b.obj->AddComponent<Snow::AudioSource>();
        b.wind = b.obj->AddComponent<Snow::AudioSource>();
        b.spray = scene.CreateObject("Spray", &b.obj->GetTransform())->AddComponent<Snow::ParticleSystem>();
        b.snow = &scene.CreateObject("Snowfall")->GetTransform();

        Controller& c = *b.controller;
        c.L = &left->GetTransform();
        c.R = &right->GetTransform();
        c._boardNoise = b.noise;
        c._windNoise = b.wind;
        c.ps = b.spray;
        c.snowParticle = b.snow;
        return b;
    }
};

TEST_F(ControllerTest, SprayRateFollowsSpeedAndGoesNegativeBelowOne)
{
    struct Case
    {
        float speed;
        float rate;
    };
    for (const Case& k : {Case{0.5f, -10.0f}, Case{1.0f, 0.0f}, Case{2.0f, 20.0f}})
    {
        SCOPED_TRACE(k.speed);
        Ground(0.0f);
        Board b = MakeBoard({0.0f, 0.0f, 0.0f}, 0.05f, {0.0f, 0.0f, k.speed});
        RunFrames(3);
        EXPECT_FLOAT_EQ(b.controller->Magnitude(), k.speed);
        EXPECT_FLOAT_EQ(b.controller->Emission().RateOverTime(), k.rate);
        EXPECT_FLOAT_EQ(b.spray->Emission().RateOverTime(), k.rate);
        Clear();
    }
}

TEST_F(ControllerTest, ANegativeSprayRateEmitsNothing)
{
    Ground(0.0f);
    Board b = MakeBoard({0.0f, 0.0f, 0.0f}, 0.05f, {0.0f, 0.0f, 0.5f});
    b.spray->Play();
    RunSeconds(1.0f);
    EXPECT_LT(b.spray->Emission().RateOverTime(), 0.0f);
    EXPECT_EQ(b.spray->EmittedTotal(), 0);
}

// At exactly 0.2 the frame tick counts the board as in the air, the physics tick as on the ground.
TEST_F(ControllerTest, GroundDistanceDecidesMarksSoundAndDamping)
{
    struct Case
    {
        float height;
        bool marks;
        bool damped;
    };
    for (const Case& k : {Case{0.1f, true, true}, Case{0.2f, false, true}, Case{0.25f, false, false}})
    {
        SCOPED_TRACE(k.height);
        Ground(0.0f);
        Board b = MakeBoard({0.0f, 0.0f, 0.0f}, k.height, {1.0f, 0.0f, 2.0f});
        RunSeconds(1.0f);
        Controller& c = *b.controller;
        EXPECT_FLOAT_EQ(c.DistGround(), k.height);
        if (k.height == Controller::kGroundDistance)
        {
            ASSERT_EQ(c.DistGround(), Controller::kGroundDistance);
        }
        EXPECT_EQ(c.LastTrailId() >= 0, k.marks);
        EXPECT_EQ(b.noise->GetVolume() > 0.0f, k.marks);
        EXPECT_EQ(c.Emission().RateOverTime() != 0.0f, k.marks);
        const std::vector<Vector3>& v = b.probe->velocities;
        ASSERT_GE(v.size(), 3u);
        // Each tick on the ground keeps 90 % of the sideways speed and none of the forward speed is lost.
        const float ratio = v[2].x / v[1].x;
        EXPECT_NEAR(ratio, k.damped ? 0.9f : 1.0f, 1e-4f);
        EXPECT_NEAR(v[2].z, 2.0f, 1e-4f);
        Clear();
    }
}

TEST_F(ControllerTest, DragJumpsWhenSpeedPassesThree)
{
    struct Case
    {
        float speed;
        float drag;
    };
    for (const Case& k : {Case{2.99f, 0.0f}, Case{3.0f, 0.015f}, Case{10.0f, 0.05f}})
    {
        SCOPED_TRACE(k.speed);
        Ground(0.0f);
        Board b = MakeBoard({0.0f, 0.0f, 0.0f}, 0.05f, {0.0f, 0.0f, k.speed});
        RunFrames(2);
        ASSERT_FALSE(b.probe->drags.empty());
        EXPECT_FLOAT_EQ(b.probe->drags[0], k.drag);
        Clear();
    }
}

TEST_F(ControllerTest, AMissedLeftRayAveragesTheOldGroundPointWithTheRightHit)
{
    // Ground only under the right ray (x < 0), its top at height 1.
    Ground(1.0f, -5.0f, 0.0f);
    Board b = MakeBoard({0.0f, 1.0f, 4.0f}, 0.1f, {0.0f, 0.0f, 0.0f});
    RunFrames(1);
    Controller& c = *b.controller;
    // Old point (0, 0, 0) and hit (-0.25, 1, 4): the mean's height 0.5 is raised to the hit's.
    EXPECT_FLOAT_EQ(c.PosGround().x, -0.125f);
    EXPECT_FLOAT_EQ(c.PosGround().y, 1.0f);
    EXPECT_FLOAT_EQ(c.PosGround().z, 2.0f);
    EXPECT_FLOAT_EQ(c.DistGroundR(), 0.1f);
    EXPECT_FLOAT_EQ(c.DistGroundL(), 0.0f);
    EXPECT_FLOAT_EQ(c.DistGround(), 0.05f);
    EXPECT_EQ(c.NormalGround(), Vector3(0.0f));
    // The board has started to roll, so the right hit has moved a little; the old point is still averaged in.
    const Vector3 before = c.PosGround();
    RunFrames(1);
    const Vector3 right = c.Hit().point;
    EXPECT_FLOAT_EQ(c.PosGround().x, (before.x + right.x) / 2.0f);
    EXPECT_FLOAT_EQ(c.PosGround().y, 1.0f);
    EXPECT_FLOAT_EQ(c.PosGround().z, (before.z + right.z) / 2.0f);
}

TEST_F(ControllerTest, RollEasesTowardTheDifferenceOfTheTwoRays)
{
    // The ground under the right ray stands 0.1 higher: a roll target of -10 degrees, which lifts the
    // right end, so the board leans with the ground.
    Ground(0.0f, 0.0f, 5.0f);
    Ground(0.1f, -5.0f, 0.0f);
    Board b = MakeBoard({0.0f, 0.15f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f});
    RunFrames(1);
    Controller& c = *b.controller;
    EXPECT_NEAR(c.LocalRot().z, -10.0f, 1e-3f);
    // One frame of 1/60 s moves a sixth of the way.
    float roll = b.obj->GetTransform().LocalEulerAngles().z - 360.0f;
    EXPECT_NEAR(roll, -10.0f / 6.0f, 0.05f);
    EXPECT_GT(c.R->Position().y, c.L->Position().y);
}

TEST_F(ControllerTest, YawStepGrowsWithSpeed)
{
    struct Case
    {
        float speed;
        float degreesPerTick;
    };
    for (const Case& k : {Case{0.0f, 1.0f}, Case{20.0f, 3.0f}})
    {
        SCOPED_TRACE(k.speed);
        // In the air, so the heading turns without the velocity following it.
        Ground(0.0f);
        Board b = MakeBoard({0.0f, 5.0f, 0.0f}, 0.0f, {0.0f, 0.0f, k.speed});
        Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, true);
        RunSeconds(0.5f);
        Controller& c = *b.controller;
        EXPECT_FLOAT_EQ(c.Tilt(), 1.0f);
        // Drag slows the fast board a little, so the step is read against the previous tick's speed.
        const std::vector<Vector3>& v = b.probe->velocities;
        ASSERT_GE(v.size(), 2u);
        EXPECT_NEAR(c.BoardDeltaY(), glm::length(v[v.size() - 2]) / 10.0f + 1.0f, 1e-4f);
        EXPECT_NEAR(c.BoardDeltaY(), k.degreesPerTick, 0.15f);
        const float before = b.obj->GetTransform().EulerAngles().y;
        const size_t ticks = v.size();
        RunFrames(6);
        const float turned = b.obj->GetTransform().EulerAngles().y - before;
        EXPECT_NEAR(turned, c.BoardDeltaY() * static_cast<float>(v.size() - ticks), 0.1f);
        Clear();
    }
}

TEST_F(ControllerTest, OnTheGroundTheVelocityFollowsTheHeadingInTheAirItDoesNot)
{
    for (bool grounded : {true, false})
    {
        SCOPED_TRACE(grounded);
        Ground(0.0f);
        Board b = MakeBoard({0.0f, grounded ? 0.0f : 3.0f, 0.0f}, 0.05f, {0.0f, 0.0f, 2.5f});
        Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, true);
        RunSeconds(1.0f);
        const Vector3 v = b.body->GetVelocity();
        const Vector3 forward = b.obj->GetTransform().Forward();
        EXPECT_GT(b.obj->GetTransform().EulerAngles().y, 20.0f);
        if (grounded)
        {
            EXPECT_GT(v.x, 0.5f);
            EXPECT_GT(glm::dot(glm::normalize(v), forward), 0.95f);
        }
        else
        {
            EXPECT_EQ(v, Vector3(0.0f, 0.0f, 2.5f));
        }
        Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, false);
        Clear();
    }
}

TEST_F(ControllerTest, SoundsFollowSpeed)
{
    for (bool grounded : {true, false})
    {
        SCOPED_TRACE(grounded);
        Ground(0.0f);
        Board b = MakeBoard({0.0f, grounded ? 0.0f : 3.0f, 0.0f}, 0.05f, {0.0f, 0.0f, 2.0f});
        RunFrames(3);
        EXPECT_FLOAT_EQ(b.wind->GetVolume(), 2.0f / 40.0f + 0.2f);
        EXPECT_FLOAT_EQ(b.wind->GetPitch(), 2.0f / 40.0f + 0.8f);
        EXPECT_FLOAT_EQ(b.controller->Pitch(), 2.0f / 40.0f + 0.8f);
        EXPECT_FLOAT_EQ(b.noise->GetVolume(), grounded ? 2.0f / 50.0f : 0.0f);
        Clear();
    }
}

TEST_F(ControllerTest, LeavesMarksInItsOwnTrailAndKeepsTheSnowfallOverhead)
{
    Ground(0.0f);
    Board a = MakeBoard({0.0f, 0.0f, 0.0f}, 0.05f, {0.0f, 0.0f, 2.5f});
    Board b = MakeBoard({3.0f, 0.0f, 0.0f}, 0.05f, {0.0f, 0.0f, 2.5f});
    RunSeconds(2.0f);
    Trail* trail = a.controller->GetTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_NE(trail, b.controller->GetTrail());
    EXPECT_EQ(trail->GetTransform().Position(), Vector3(0.0f));
    // Five units covered at one mark per unit at most.
    EXPECT_GE(trail->MarkIndex(), 4);
    EXPECT_LE(trail->MarkIndex(), 6);
    const Trail::MarkSection& mark = trail->Section(a.controller->LastTrailId());
    EXPECT_EQ(mark.Intensity, 76);
    EXPECT_NEAR(mark.Pos.y, Trail::GROUND_OFFSET, 1e-5f);
    const Vector3 expected = a.obj->GetTransform().Position() + Vector3(0.0f, 20.0f, 0.0f);
    EXPECT_NEAR(glm::distance(a.snow->Position(), expected), 0.0f, 1e-4f);
}

TEST_F(ControllerTest, RidesTheBoardSceneDownTheSlopeAndSteers)
{
    ASSERT_TRUE(GetScene().LoadSceneNow("Board"));
    RunFrames(1);
    Controller* c = GetScene().FindFirstActive<Controller>();
    ASSERT_NE(c, nullptr);
    const Vector3 start = c->GetTransform().Position();
    RunSeconds(4.0f);
    const Vector3 mid = c->GetTransform().Position();
    EXPECT_GT(mid.z - start.z, 10.0f);
    EXPECT_LT(c->DistGround(), Controller::kGroundDistance);
    EXPECT_GT(c->Magnitude(), 5.0f);
    EXPECT_GT(c->Emission().RateOverTime(), 0.0f);
    EXPECT_GT(c->GetTrail()->MarkIndex(), 5);

    Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, true);
    RunSeconds(1.5f);
    Snow::Input::SetRawKey(Snow::KeyCode::RightArrow, false);
    EXPECT_GT(c->GetTransform().Position().x, mid.x + 1.0f);
}

}  // namespace
