// Skid marks of a crowd: every skier's trail takes one mark per frame and uploads its mesh in the late
// tick, as the crowd lays them while it runs.
#include "bench/app/AllocationTracker.h"

#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "game/content/GameContent.h"
#include "game/crowd/Trail.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

void BM_TrailMarks(benchmark::State& state)
{
    const int trails = static_cast<int>(state.range(0));
    RegisterGameContent();
    Snow::Engine engine(std::make_unique<Snow::HeadlessPlatform>(1080, 1920));
    Snow::Scene& scene = engine.GetScene();
    std::vector<Trail*> all;
    std::vector<int> last(static_cast<size_t>(trails), -1);
    for (int i = 0; i < trails; ++i)
    {
        Snow::SceneObject* obj = scene.Instantiate("SkidTrail");
        all.push_back(obj ? obj->GetComponent<Trail>() : nullptr);
        if (!all.back())
        {
            state.SkipWithError("no \"SkidTrail\" template with a Trail");
            return;
        }
    }
    engine.Tick();
    long frame = 0;
    std::uint64_t allocations = 0;
    const Snow::Vector3 up(0.0f, 1.0f, 0.0f);
    auto lay = [&]
    {
        const float z = 0.22f * static_cast<float>(frame);
        const float sway = 0.6f * std::sin(0.05f * static_cast<float>(frame));
        for (int i = 0; i < trails; ++i)
        {
            const Snow::Vector3 pos(0.5f * static_cast<float>(i % 14) + sway, 0.0f,
                                    z - 0.5f * static_cast<float>(i / 14));
            last[static_cast<size_t>(i)] =
                all[static_cast<size_t>(i)]->AddSkidMark(pos, up, 1.0f, last[static_cast<size_t>(i)]);
        }
        engine.Tick();
        ++frame;
    };
    // Past the first round of the ring buffer every mark reuses a slot.
    for (int i = 0; i < 2 * Trail::MAX_MARKS; ++i) lay();
    for (auto _ : state)
    {
        const std::uint64_t before = SnowBench::AllocationCount();
        lay();
        allocations += SnowBench::AllocationCount() - before;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["marks/s"] = benchmark::Counter(frames * trails, benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_TrailMarks)->ArgName("trails")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
