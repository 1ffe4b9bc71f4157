// A crowd of kinematic movers running down a long course through static triggers, one physics tick per
// iteration with the crowd's move included.
#include "tests/support/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>


namespace
{

using namespace Snow;

// Each crowd benchmark turns off collisions of this layer with itself, so pairs form between a
// mover and the course but not between movers.
constexpr int kMoverLayer = 8;
constexpr int kCourseLayer = 9;
constexpr float kTick = 1.0f / 60.0f;
constexpr float kSpeed = 13.0f;
// Statics are placed at z up to 500, so the front row runs clear of the last of them before the
// crowd wraps.
constexpr float kCourseEnd = 520.0f;

// Sits on the course objects rather than on the movers, so one object counts the entries of the
// whole crowd.
class EnterCounter : public Component
{
public:
    long enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

struct Crowd
{
    Crowd() { scene.AddSystem<PhysicsWorld>(); }

    // Owns the objects that the raw pointers below refer to. Nothing here destroys an object, so
    // the pointers hold as long as the crowd does.
    Scene scene;
    std::vector<Transform*> movers;
    std::vector<EnterCounter*> counters;
    // z of the last and first rows, advanced beside the transforms so that Tick can test for the
    // course end without scanning the movers.
    float rear = 0.0f;
    float front = 0.0f;

    // A running total since the scene was made; Run takes the difference of two calls to leave out
    // the warm-up.
    long Enters() const
    {
        long n = 0;
        for (const EnterCounter* c : counters) n += c->enters;
        return n;
    }

    // Ten abreast, 0.8 apart: about 0.64 square units each, x in [-3.6, 3.6], the front row at z = 0.
    void AddMovers(int count, bool triggers, bool capsules)
    {
        for (int i = 0; i < count; ++i)
        {
            SceneObject* o = scene.CreateObject("mover");
            o->SetLayer(kMoverLayer);
            // Integer division picks the row and the remainder the column: mover 23 stands in
            // column 3 of row 2, at x = -1.2, z = -1.6.
            o->GetTransform().SetPosition(
                {-3.6f + 0.8f * static_cast<float>(i % 10), 0.0f, -0.8f * static_cast<float>(i / 10)});
            // Kinematic, because Tick sets the positions itself.
            o->AddComponent<Rigidbody>()->SetIsKinematic(true);
            Collider* c = nullptr;
            if (capsules)
            {
                auto* capsule = o->AddComponent<CapsuleCollider>();
                capsule->SetRadius(0.25f);
                capsule->SetHeight(1.2f);
                capsule->SetCenter({0, 0.6f, 0});
                c = capsule;
            }
            else
            {
                auto* sphere = o->AddComponent<SphereCollider>();
                sphere->SetRadius(0.4f);
                c = sphere;
            }
            c->SetIsTrigger(triggers);
            movers.push_back(&o->GetTransform());
        }
        // Row of the last mover: 30 movers give 29 / 10 = 2, so -1.6. With count instead of count
        // - 1, a full last row would be counted as one row too many.
        rear = -0.8f * static_cast<float>((count - 1) / 10);
    }

    // Places an object at random without a collider, which the caller adds. Each call draws x and
    // then z from the caller's generator, so with a fixed seed the course repeats from run to run,
    // and an extra draw would move every later object.
    SceneObject* Static(std::mt19937& rng, float zLo, float zHi)
    {
        std::uniform_real_distribution<float> x(-4.0f, 4.0f);
        std::uniform_real_distribution<float> z(zLo, zHi);
        SceneObject* o = scene.CreateObject("static");
        o->SetLayer(kCourseLayer);
        o->GetTransform().SetPosition({x(rng), 0.0f, z(rng)});
        counters.push_back(o->AddComponent<EnterCounter>());
        return o;
    }

    void Tick()
    {
        const float step = kSpeed * kTick;
        // Past the end, the whole crowd goes back to the start of the course.
        const float shift = front > kCourseEnd ? -front : 0.0f;
        // Every mover gets the same offset, so the formation survives the wrap. With front at
        // 520.1 the shift is -520.1, and the front row lands one step, about 0.217, past zero.
        for (Transform* t : movers)
        {
            Vector3 p = t->LocalPosition();
            p.z += step + shift;
            t->SetLocalPosition(p);
        }
        // Updated only after the loop, since the shift was derived from the old front.
        front += step + shift;
        rear += step + shift;
        scene.GetSystem<PhysicsWorld>().PhysicsStep(kTick);
    }
};

void Run(benchmark::State& state, Crowd& crowd)
{
    // Settle for a lap of the course: every bucket on the way and every buffer reach their working size.
    const int lap = static_cast<int>((kCourseEnd - crowd.rear) / (kSpeed * kTick)) + 60;
    // With 30 movers rear is -1.6, so this runs 521.6 / 0.2167 = 2407 ticks plus 60. The front row
    // needs about 2400 to reach the end, so the first wrap also falls before the timed loop.
    for (int i = 0; i < lap; ++i) crowd.Tick();
    // Both baselines are read after settling, so the rates below cover the timed ticks alone.
    const long enters = crowd.Enters();
    const std::int64_t allocations = SnowTest::AllocationCount();
    for (auto _ : state) crowd.Tick();
    const double ticks = static_cast<double>(state.iterations());
    state.counters["enters/tick"] = static_cast<double>(crowd.Enters() - enters) / ticks;
    state.counters["allocs/tick"] =
        static_cast<double>(SnowTest::AllocationCount() - allocations) / ticks;
    // A snapshot after the last tick, not an average like the two rates above.
    state.counters["pairs"] = crowd.scene.GetSystem<PhysicsWorld>().PairCount();
    // Undoes the IgnoreLayerCollision call of the benchmark that called Run, which was made
    // through Physics and not through the crowd's own scene.
    Physics::ResetLayerCollisions();
}

// The case: sphere movers (radius 0.4) through 100 sphere triggers (radius 1).
void BM_CrowdThroughTriggers(benchmark::State& state)
{
    // Neighbours stand 0.8 apart with radius 0.4, so without this each mover would touch those
    // beside it.
    Physics::IgnoreLayerCollision(kMoverLayer, kMoverLayer);
    Crowd crowd;
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i)
    {
        auto* t = crowd.Static(rng, 0.0f, 500.0f)->AddComponent<SphereCollider>();
        t->SetRadius(1.0f);
        t->SetIsTrigger(true);
    }
    crowd.AddMovers(static_cast<int>(state.range(0)), false, false);
    Run(state, crowd);
}

// Closer to the game: trigger capsules through trees (scoring trigger and trunk), gates, ramps, a ground
// box and two side walls along the whole course.
void BM_CrowdThroughCourse(benchmark::State& state)
{
    Physics::IgnoreLayerCollision(kMoverLayer, kMoverLayer);
    Crowd crowd;
    std::mt19937 rng(11);
    for (int i = 0; i < 100; ++i)
    {
        SceneObject* tree = crowd.Static(rng, 0.0f, 500.0f);
        auto* score = tree->AddComponent<SphereCollider>();
        score->SetRadius(1.5f);
        score->SetIsTrigger(true);
        // The trunk is a child with a solid collider of its own, apart from the scoring sphere and
        // the counter on the tree.
        SceneObject* trunk = crowd.scene.CreateObject("trunk", &tree->GetTransform());
        trunk->SetLayer(kCourseLayer);
        auto* c = trunk->AddComponent<CapsuleCollider>();
        c->SetRadius(0.25f);
        c->SetHeight(2.0f);
        c->SetCenter({0, 1, 0});
    }
    for (int i = 0; i < 30; ++i)
    {
        auto* gate = crowd.Static(rng, 0.0f, 500.0f)->AddComponent<BoxCollider>();
        // Odd gates are wide and thin (3 by 0.5), even ones narrower and deep (2.5 by 3).
        gate->SetSize({i % 2 ? 3.0f : 2.5f, 1.0f, i % 2 ? 0.5f : 3.0f});
        gate->SetIsTrigger(true);
    }
    for (float x : {-5.0f, 5.0f})
    {
        SceneObject* wall = crowd.scene.CreateObject("wall");
        wall->SetLayer(kCourseLayer);
        wall->GetTransform().SetPosition({x, 0.7f, 290.0f});
        wall->AddComponent<BoxCollider>()->SetSize({1.0f, 1.4f, 620.0f});
    }
    SceneObject* ground = crowd.scene.CreateObject("ground");
    // Half the height below zero, which puts the top face at y = 0; in z it spans -20 to 600, like
    // the walls.
    ground->GetTransform().SetPosition({0, -0.5f, 290.0f});
    ground->AddComponent<BoxCollider>()->SetSize({12.0f, 1.0f, 620.0f});
    crowd.AddMovers(static_cast<int>(state.range(0)), true, true);
    Run(state, crowd);
}

// The avatars' ground check: a sphere of radius 0.4 against the ground layer.
void BM_GroundCheck(benchmark::State& state)
{
    Scene scene;
    scene.AddSystem<PhysicsWorld>();
    SceneObject* ground = scene.CreateObject("ground");
    ground->SetLayer(kCourseLayer);
    ground->GetTransform().SetPosition({0, -0.5f, 290.0f});
    ground->AddComponent<BoxCollider>()->SetSize({12.0f, 1.0f, 620.0f});
    // These stay off the course layer, so the query's mask has to leave them out.
    for (int i = 0; i < 300; ++i)
    {
        SceneObject* o = scene.CreateObject("tree");
        o->GetTransform().SetPosition({0, 0, static_cast<float>(i)});
        o->AddComponent<SphereCollider>()->SetIsTrigger(true);
    }
    scene.GetSystem<PhysicsWorld>().PhysicsStep(kTick);
    float z = 0.0f;
    for (auto _ : state)
    {
        // Walks down the course in steps of 0.37 and restarts after about 1350 checks. The
        // sphere's lowest point is at y = -0.3, so it overlaps the ground at every z visited.
        z = z > 500.0f ? 0.0f : z + 0.37f;
        benchmark::DoNotOptimize(Physics::CheckSphere({0.5f, 0.1f, z}, 0.4f, 1u << kCourseLayer));
    }
}

}  // namespace

BENCHMARK(BM_CrowdThroughTriggers)->Arg(30)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdThroughCourse)->Arg(30)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundCheck)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
