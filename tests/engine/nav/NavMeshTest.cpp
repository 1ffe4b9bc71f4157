#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Snow;

namespace
{

class NavMesh : public SnowTest::EngineTest
{
protected:
    NavMesh()
    {
        course = GetScene().CreateObject("course");
        surface = course->AddComponent<NavMeshSurface>();
        Box("ground", {0, -0.5f, 10}, {10, 1, 40}, course);
        // A wall across the left part of the strip: x from -5 to 2 at z = 10.
        wall = Box("wall", {-1.5f, 1, 10}, {7, 2, 1}, course);
    }

    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                     SceneObject* parent)
    {
        SceneObject* o = GetScene().CreateObject(name, &parent->GetTransform());
        o->GetTransform().SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    NavMeshAgent* Agent(const Vector3& position)
    {
        SceneObject* o = GetScene().CreateObject("animal");
        o->GetTransform().SetPosition(position);
        // The animal's own body must not carve the mesh it stands on.
        SceneObject* body = GetScene().CreateObject("body", &o->GetTransform());
        auto* c = body->AddComponent<CapsuleCollider>();
        c->SetRadius(0.5f);
        c->SetHeight(2.0f);
        c->SetCenter({0, 1, 0});
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetSpeed(5.0f);
        agent->SetAcceleration(20.0f);
        agent->SetRadius(0.4f);
        return agent;
    }

    static float HorizontalDistance(const Vector3& a, const Vector3& b)
    {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }

    SceneObject* course = nullptr;
    NavMeshSurface* surface = nullptr;
    BoxCollider* wall = nullptr;
};

}  // namespace

TEST_F(NavMesh, AnAgentWalksAroundAnObstacleToItsDestination)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->HasNavMesh());
    EXPECT_GT(surface->PolygonCount(), 0);
    NavMeshAgent* agent = Agent({-2, 0, 0});
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({-2, 0, 20}));
    EXPECT_GT(agent->GetRemainingDistance(), 0.0f);

    bool crossedWall = false;
    float maxX = -10.0f;
    for (int frame = 0; frame < 60 * 12; ++frame)
    {
        RunFrames(1);
        const Vector3 p = agent->GetTransform().Position();
        maxX = std::max(maxX, p.x);
        crossedWall |= std::fabs(p.z - 10.0f) < 0.5f && p.x < 2.0f;
    }
    const Vector3 end = agent->GetTransform().Position();
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(maxX, 2.0f) << "the way round the wall is on its right";
    EXPECT_LT(HorizontalDistance(end, {-2, 0, 20}), 0.3f);
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
    EXPECT_LT(agent->GetRemainingDistance(), 0.3f);
    EXPECT_LT(glm::length(agent->GetVelocity()), 0.5f);
}

TEST_F(NavMesh, AStoppedAgentBrakesAndStaysUntilReleasedOrReEnabled)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({3, 0, 0});
    agent->SetDestination({3, 0, 28});
    RunSeconds(1.0f);
    const float movedZ = agent->GetTransform().Position().z;
    EXPECT_GT(movedZ, 2.0f);

    agent->SetIsStopped(true);
    RunSeconds(1.0f);
    const Vector3 stoppedAt = agent->GetTransform().Position();
    RunSeconds(1.0f);
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), stoppedAt), 1e-3f);
    EXPECT_LT(glm::length(agent->GetVelocity()), 1e-3f);
    EXPECT_TRUE(agent->HasPath());

    agent->SetIsStopped(false);
    RunSeconds(1.0f);
    EXPECT_GT(agent->GetTransform().Position().z, stoppedAt.z + 2.0f);

    // Off and on again: the stop flag and the path are gone; a negative speed counts as standing still.
    agent->SetIsStopped(true);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->SetEnabled(true);
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_FALSE(agent->HasPath());
    agent->SetSpeed(-3.0f);
    EXPECT_EQ(agent->GetSpeed(), 0.0f);
    const Vector3 here = agent->GetTransform().Position();
    agent->SetDestination({3, 0, 28});
    RunSeconds(1.0f);
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), here), 1e-3f);
}

TEST_F(NavMesh, TurningTheObjectKeepsTheWalkGoingAndMovingItWarpsTheAgent)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({3, 0, 0});
    agent->SetDestination({3, 0, 28});
    for (int frame = 0; frame < 60 * 2; ++frame)
    {
        agent->GetTransform().SetEulerAngles({0, 90, 0});
        RunFrames(1);
    }
    EXPECT_GT(agent->GetTransform().Position().z, 7.0f);

    agent->GetTransform().SetPosition({3, 0, 20});
    RunSeconds(3.0f);
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), {3, 0, 28}), 0.3f);
}

TEST_F(NavMesh, StoppingDistanceEndsTheWalkShortOfTheDestination)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({3, 0, 0});
    agent->SetStoppingDistance(3.0f);
    agent->SetDestination({3, 0, 8});
    RunSeconds(4.0f);
    const float left = HorizontalDistance(agent->GetTransform().Position(), {3, 0, 8});
    EXPECT_LT(left, 3.2f);
    EXPECT_GT(left, 1.5f);
}

TEST_F(NavMesh, UpdateRebuildsFromTheSceneAndAgentsKeepTheirWay)
{
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({-2, 0, 0});
    agent->SetDestination({-2, 0, 20});
    RunSeconds(0.5f);
    // The wall moves to block the right side instead; the agent now has to go round on the left.
    wall->GetTransform().SetPosition({1.5f, 1, 10});
    RunFrames(1);
    ASSERT_TRUE(surface->UpdateNavMesh());
    float minX = 10.0f;
    for (int frame = 0; frame < 60 * 12; ++frame)
    {
        RunFrames(1);
        minX = std::min(minX, agent->GetTransform().Position().x);
    }
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), {-2, 0, 20}), 0.3f);
    EXPECT_LT(minX, -2.0f);
}

TEST_F(NavMesh, AgentsWithoutAMeshWaitAndAWarpMovesThem)
{
    NavMeshAgent* agent = Agent({0, 0, 0});
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    RunFrames(2);
    EXPECT_EQ(agent->GetTransform().Position(), Vector3(0, 0, 0));

    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent->IsOnNavMesh());
    RunSeconds(2.0f);
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), {0, 0, 5}), 0.3f);

    EXPECT_TRUE(agent->Warp({4, 0, 25}));
    EXPECT_LT(HorizontalDistance(agent->GetTransform().Position(), {4, 0, 25}), 1e-3f);
    EXPECT_FALSE(agent->Warp({NAN, 0, 0}));
    // Far off the mesh: no place to stand, said once.
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
    RunFrames(3);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);
}

TEST_F(NavMesh, ASurfaceWithNothingWalkableReportsAnError)
{
    SceneObject* empty = GetScene().CreateObject("empty");
    auto* lonely = empty->AddComponent<NavMeshSurface>();
    NavMeshBuildSettings settings;
    settings.collectObjects = NavCollectObjects::Children;
    lonely->SetSettings(settings);
    EXPECT_FALSE(lonely->BuildNavMesh());
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1);

    // An explicit walkable area is enough on its own.
    lonely->SetWalkableArea({0, -0.05f, 0}, {6, 0.1f, 6});
    EXPECT_TRUE(lonely->BuildNavMesh());
    Vector3 onMesh;
    EXPECT_TRUE(GetScene().GetSystem<NavMeshWorld>().SamplePosition({1, 0.5f, 1}, 1.0f, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.15f);
}
