// Frame cost of the renderer's CPU side (culling, instance gathering, streamed geometry) against crowd
// size, with the draw calls a GPU frame would take reported beside it.
#include "tests/support/AllocationCounter.h"
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>


namespace
{
using namespace Snow;

// The engine owns the scene that the skier pointers lead into, so they are valid only while it
// lives. Returning the struct by value moves the pointer and leaves the engine where it is.
struct CrowdScene
{
    std::unique_ptr<Engine> engine;
    std::vector<SceneObject*> skiers;
};

// A crowd of skiers of five parts each, with snow spray and a trail per skier, a course of trees and a few
// gate labels: the objects that grow with the crowd and those that do not.
CrowdScene MakeScene(int crowd)
{
    CrowdScene s;
    s.engine = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(1080, 1920));
    Scene& scene = s.engine->GetScene();
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 16, 16});
    cam->GetTransform().SetEulerAngles({55, 180, 0});
    cam->AddComponent<Camera>();
    auto& rs = scene.GetSystem<RenderSystem>();
    // Left on for BM_FrameBuild; BM_HeadlessCount switches it off again.
    rs.SetBuildWithoutGpu(true);

    MeshBuilder b;
    // One mesh per body part, shared by all skiers, so a larger crowd adds renderers but no new
    // part meshes.
    std::vector<std::shared_ptr<Mesh>> parts;
    b.AddCapsule(0.2f, 0.7f, 8, Color::White());
    parts.push_back(b.Build());
    // The builder is reused, so it is cleared before each new shape to keep the previous one out
    // of the next mesh.
    b.Clear();
    b.AddSphere(0.15f, 8, Color::White());
    parts.push_back(b.Build());
    for (int i = 0; i < 3; ++i)
    {
        b.Clear();
        // The comparison yields 0 or 1: the first two boxes are 0.1 deep, the third 0.5.
        b.AddBox({0.1f, 0.3f, 0.1f + 0.4f * static_cast<float>(i == 2)}, Color::White());
        parts.push_back(b.Build());
    }
    auto toon = std::make_shared<Material>(ShaderKind::Toon);
    auto marks = std::make_shared<Material>(ShaderKind::UnlitTransparent);
    for (int i = 0; i < crowd; ++i)
    {
        SceneObject* root = scene.CreateObject("Human");
        // Twenty abreast, 0.5 apart: skier 47 is in column 7 of row 2, at x = -1.5, z = -1.
        root->GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 0.5f - 5.0f, 0, static_cast<float>(i / 20) * -0.5f});
        for (size_t p = 0; p < parts.size(); ++p)
        {
            SceneObject* part = scene.CreateObject("Part", &root->GetTransform());
            part->GetTransform().SetLocalPosition({0, 0.2f * static_cast<float>(p), 0});
            auto* r = part->AddComponent<MeshRenderer>();
            r->SetMesh(parts[p]);
            r->SetMaterial(toon);
            // Only the capsule, part 0, casts a blob shadow, so there is one per skier and not
            // five.
            r->SetCastBlobShadow(p == 0);
        }
        auto* ps = root->AddComponent<ParticleSystem>();
        ps->Emission().SetRateOverTime(20.0f);
        // Unlike the body parts, each skier gets a trail mesh of its own, marked dynamic, so this
        // geometry grows with the crowd.
        auto trail = std::make_shared<Mesh>();
        trail->MarkDynamic();
        // Marks behind the skier, where its trail would lie.
        std::vector<Vector3> v(128);
        // Vertices alternate between two x offsets, and each group of four shares a z, 0.25 behind
        // the group before; the last group, k = 124 to 127, lies 7.75 back.
        for (size_t k = 0; k < v.size(); ++k)
            v[k] = root->GetTransform().Position() +
                   Vector3(0.1f * static_cast<float>(k % 2), 0.02f, -0.25f * static_cast<float>(k / 4));
        // 64 triangles whose corners are all vertex 0: they have no area, but the index count is
        // that of a real trail.
        std::vector<int> t(192, 0);
        trail->SetVertices(v);
        trail->SetTriangles(t);
        // Set by hand and far larger than the scene, so culling keeps the trail wherever its skier
        // stands.
        trail->SetBounds({{0, 0, 0}, {10000, 10000, 10000}});
        auto* tr = scene.CreateObject("Trail")->AddComponent<MeshRenderer>();
        tr->SetMesh(trail);
        tr->SetMaterial(marks);
        s.skiers.push_back(root);
    }
    b.Clear();
    b.AddCone(0.9f, 2.0f, 7, Color::White());
    auto tree = b.Build();
    // The number of trees is fixed, as is that of the labels below, so their cost does not depend
    // on the crowd.
    for (int i = 0; i < 100; ++i)
    {
        auto* r = scene.CreateObject("Tree")->AddComponent<MeshRenderer>();
        r->GetTransform().SetPosition(
            {static_cast<float>(i % 5) * 2.0f - 4.0f, 0, static_cast<float>(i) * 3.0f});
        r->SetMesh(tree);
        r->SetMaterial(toon);
    }
    for (int i = 0; i < 4; ++i)
    {
        auto* t = scene.CreateObject("Label")->AddComponent<TextMesh>();
        t->SetText("x2");
        t->GetTransform().SetPosition({0, 1, 10.0f * static_cast<float>(i)});
    }
    // Runs one whole engine frame, so both benchmarks start from a scene that has already ticked.
    s.engine->Tick();
    return s;
}

void BM_FrameBuild(benchmark::State& state)
{
    CrowdScene s = MakeScene(static_cast<int>(state.range(0)));
    Scene& scene = s.engine->GetScene();
    auto& rs = scene.GetSystem<RenderSystem>();
    // Warm the scratch buffers, then count allocations of the steady frames only.
    for (int i = 0; i < 3; ++i) rs.Draw();
    const std::int64_t allocBefore = SnowTest::AllocationCount();
    std::vector<Vector3> home;
    for (SceneObject* o : s.skiers) home.push_back(o->GetTransform().Position());
    float t = 0.0f;
    for (auto _ : state)
    {
        // The crowd sways every frame, so every world matrix is refreshed as in play, and stays in view.
        t += 0.016f;
        // Offsets are taken from the stored home positions, not from the current ones, so the sway
        // stays within 0.3 and cannot drift over a long run.
        for (size_t i = 0; i < s.skiers.size(); ++i)
            s.skiers[i]->GetTransform().SetPosition(home[i] + Vector3(0.3f * std::sin(t), 0, 0));
        // The loop calls Draw and not Engine::Tick, so the particles are advanced by hand.
        for (SceneObject* o : s.skiers) o->GetComponent<ParticleSystem>()->Simulate(1.0f / 60.0f);
        rs.Draw();
        benchmark::DoNotOptimize(rs.Stats().drawCalls);
    }
    // This and the next two counters describe the last frame drawn, not a sum over the run.
    state.counters["draw_calls"] = rs.Stats().drawCalls;
    state.counters["instances"] = rs.Stats().instances;
    state.counters["stream_vertices"] = rs.StreamVertexCount();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(SnowTest::AllocationCount() - allocBefore) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameBuild)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// Draws the same scene with the build flag off and nothing moving, so its time can be set against
// that of BM_FrameBuild.
void BM_HeadlessCount(benchmark::State& state)
{
    CrowdScene s = MakeScene(static_cast<int>(state.range(0)));
    auto& rs = s.engine->GetScene().GetSystem<RenderSystem>();
    rs.SetBuildWithoutGpu(false);
    for (auto _ : state)
    {
        rs.Draw();
        benchmark::DoNotOptimize(rs.Stats().drawCalls);
    }
    state.counters["draw_calls"] = rs.Stats().drawCalls;
}
BENCHMARK(BM_HeadlessCount)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
