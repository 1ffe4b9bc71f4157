// Building the navigation mesh of a whole course: a 10-wide strip from z = -20 to 600 with side walls and
// a hundred tree trunks, as a level start with animals does.
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{

using namespace Snow;

// Hangs all the geometry under one root and returns it, so the caller can put the surface on that
// root.
SceneObject* Course(Scene& scene)
{
    SceneObject* root = scene.CreateObject("course");
    auto box = [&](const Vector3& position, const Vector3& size)
    {
        SceneObject* o = scene.CreateObject("box", &root->GetTransform());
        o->GetTransform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
    };
    box({0, -0.5f, 290}, {12, 1, 620});
    // One wide and centred at 5.5, so the inner faces lie at x = -5 and 5 and leave the strip 10
    // wide.
    box({-5.5f, 0.7f, 290}, {1, 1.4f, 620});
    box({5.5f, 0.7f, 290}, {1, 1.4f, 620});
    // A fixed seed gives both benchmarks the same trunks in every run, which keeps times and
    // polygon counts comparable.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-4.0f, 4.0f);
    std::uniform_real_distribution<float> z(0.0f, 500.0f);
    for (int i = 0; i < 100; ++i)
    {
        SceneObject* o = scene.CreateObject("trunk", &root->GetTransform());
        o->GetTransform().SetPosition({x(rng), 0, z(rng)});
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(0.25f);
        c->SetHeight(2.0f);
        c->SetCenter({0, 1, 0});
    }
    return root;
}

void BM_NavMeshBuildCourse(benchmark::State& state)
{
    Scene scene;
    scene.AddSystem<PhysicsWorld>();
    scene.AddSystem<NavMeshWorld>();
    auto* surface = Course(scene)->AddComponent<NavMeshSurface>();
    // The geometry stays the same between iterations, so each one repeats the same update.
    for (auto _ : state) benchmark::DoNotOptimize(surface->UpdateNavMesh());
    state.counters["polygons"] = surface->PolygonCount();
}

// Five animals chasing across the course: one frame of the crowd of agents.
void BM_NavAgentsFrame(benchmark::State& state)
{
    Scene scene;
    scene.AddSystem<PhysicsWorld>();
    scene.AddSystem<NavMeshWorld>();
    auto* surface = Course(scene)->AddComponent<NavMeshSurface>();
    // Built once before the agents exist and outside the timed loop.
    surface->BuildNavMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i)
    {
        SceneObject* o = scene.CreateObject("animal");
        o->GetTransform().SetPosition(
            {-3.0f + 1.5f * static_cast<float>(i), 0, 20.0f + 40.0f * static_cast<float>(i)});
        auto* a = o->AddComponent<NavMeshAgent>();
        a->SetSpeed(18.0f);
        agents.push_back(a);
    }
    NavMeshWorld& world = scene.GetSystem<NavMeshWorld>();
    int frame = 0;
    for (auto _ : state)
    {
        // Only every sixth iteration sets new destinations, so the reported time is an average
        // over frames with and without them.
        if (frame++ % 6 == 0)
            for (NavMeshAgent* a : agents)
            {
                const Vector3 p = a->GetTransform().Position();
                // Mirrors x and aims 30 further on: an agent at (-3, 20) heads for (3, 50). Beyond
                // z = 530 the goal returns to z = 10, which keeps it on the strip.
                a->SetDestination({-p.x, 0, p.z + 30.0f > 560.0f ? 10.0f : p.z + 30.0f});
            }
        // Only the navigation system is updated; no physics step or engine tick is part of the
        // time.
        world.Update(1.0f / 60.0f);
    }
}

}  // namespace

BENCHMARK(BM_NavMeshBuildCourse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavAgentsFrame)->Unit(benchmark::kMicrosecond);
