// The whole game in play: frame cost against crowd size on a full course, the level reset and build, the
// start to the first drawn frame, and the heap allocations of a frame in steady play, by source.
#include "bench/app/AllocationTracker.h"
#include "bench/app/GameRun.h"

#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/SdlPlatform.h"
#include "game/content/GameContent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using SnowBench::GameRun;

// Frames run after each restart before the timing resumes: the crowd settles onto the slope first.
constexpr int kWarmUpFrames = 60;
// A stretch of play this long (or the end of the level) restarts the level outside the timing.
constexpr int kFramesPerRun = 900;
// Obstacles and animals knock avatars out; this often the crowd is topped up again outside the timing.
constexpr int kTopUpFrames = 30;

void Restart(GameRun& run, int crowd)
{
    run.Restart(crowd);
    for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
}

bool CrowdGrewTooMuch(int size, int wanted)
{
    return size > wanted * 3 / 2 + 5;
}

// Between frames, outside the timing: restarts the level when it ended, ran long or the crowd grew far
// past its size through gates; tops the crowd up when obstacles took some. Returns whether it restarted.
bool Keep(benchmark::State& state, GameRun& run, int crowd, int& framesThisRun)
{
    const bool restart = run.State() != GameState::Play || framesThisRun >= kFramesPerRun ||
                         CrowdGrewTooMuch(run.CrowdSize(), crowd);
    const bool topUp = framesThisRun % kTopUpFrames == 0 && run.CrowdSize() * 10 < crowd * 9;
    if (!restart && !topUp)
        return false;
    state.PauseTiming();
    if (restart)
    {
        Restart(run, crowd);
        framesThisRun = 0;
    }
    else
        run.Fill(crowd);
    state.ResumeTiming();
    return restart;
}

// One timed frame, a function of its own so that a profiler can count these alone
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(GameRun& run)
{
    run.Frame();
}

// Times frames of `run` in play, the crowd kept near `crowd`; shows the mean crowd and the allocations.
void TimeFrames(benchmark::State& state, GameRun& run, int crowd)
{
    Restart(run, crowd);
    int framesThisRun = 0;
    std::int64_t frames = 0;
    double crowdSum = 0.0;
    std::uint64_t allocations = 0, streamBytes = 0, streamAllocations = 0;
    const Snow::RenderStats& render = run.Engine().GetScene().GetSystem<Snow::RenderSystem>().Stats();
    for (auto _ : state)
    {
        Keep(state, run, crowd, framesThisRun);
        const std::uint64_t before = SnowBench::AllocationCount();
        TimedFrame(run);
        allocations += SnowBench::AllocationCount() - before;
        streamBytes += render.streamBytes;
        streamAllocations += static_cast<std::uint64_t>(render.streamAllocations);
        crowdSum += run.CrowdSize();
        ++framesThisRun;
        ++frames;
    }
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["crowd"] = crowdSum / n;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    // What the frame would upload to the GPU's stream buffers (built without one, as in a window).
    if (run.Engine().GetScene().GetSystem<Snow::RenderSystem>().BuildsWithoutGpu())
    {
        state.counters["upload_kb/frame"] = static_cast<double>(streamBytes) / 1024.0 / n;
        state.counters["buffer_allocs/frame"] = static_cast<double>(streamAllocations) / n;
    }
}

// One frame tick in play with the physics ticks it triggers, on a course of six stored stretches: the
// crowd steers through trees, gates, ramps, animals and rescue skiers. Gates and obstacles change the
// crowd, so it is topped up now and then outside the timing, and the mean size is shown.
void BM_GameFrame(benchmark::State& state)
{
    GameRun run;
    TimeFrames(state, run, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GameFrame)
    ->ArgName("avatars")
    ->Arg(30)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);

// The CPU side of one frame in a window: the frame tick and its physics ticks as above, plus the frame
// build (culling, sorting, batching, the streamed meshes) and the UI's draw list, handed to the null
// backend, so the render side's cost is seen beside the simulation's without a GPU in the measurement.
void BM_WindowedFrame(benchmark::State& state)
{
    GameRun run;
    run.Engine().GetScene().GetSystem<Snow::RenderSystem>().SetBuildWithoutGpu(true);
    // The glyphs the start screen makes ahead in play, made here outside the timing.
    while (Snow::GlyphAtlas::Shared().WarmUp(16))
    {
    }
    TimeFrames(state, run, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WindowedFrame)->ArgName("avatars")->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The finish screen's button after a level played with 300 avatars: every pooled object goes back, the
// course is destroyed, the next course is drawn, built from its patterns and placed with its finish and
// bonus row; the frame that follows (which flushes the destroyed course) is included.
void BM_LevelResetAndBuild(benchmark::State& state)
{
    GameRun run;
    Restart(run, 300);
    for (auto _ : state)
    {
        state.PauseTiming();
        run.Fill(300);
        run.Start();
        for (int i = 0; i < 120 && run.State() == GameState::Play; ++i) run.Frame();
        state.ResumeTiming();
        run.Rebuild();
    }
}
BENCHMARK(BM_LevelResetAndBuild)->Unit(benchmark::kMillisecond)->Iterations(40);

// From nothing to the first frame drawn: content registered, engine and platform made, the start-up
// scene loaded, one frame run. The window form needs a display (scripts/bench starts Xvfb for it).
void BM_StartToFirstFrame(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    if (window && !std::getenv("DISPLAY"))
    {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state)
    {
        std::unique_ptr<Snow::Engine> engine;
        bool drawn = false;
        RegisterGameContent();
        std::unique_ptr<Snow::Platform> platform;
        if (window)
            platform = Snow::SdlPlatform::Create({});
        else
            platform = std::make_unique<Snow::HeadlessPlatform>(1080, 1920);
        if (!platform)
        {
            state.SkipWithError("the window did not open");
            return;
        }
        engine = std::make_unique<Snow::Engine>(std::move(platform));
        engine->SetAfterDraw([&drawn] { drawn = true; });
        if (!engine->GetScene().LoadSceneNow("Startup"))
        {
            state.SkipWithError("the start-up scene did not load");
            return;
        }
        while (!drawn) engine->Tick();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

struct LayerCounts
{
    std::uint64_t engine = 0, framework = 0, game = 0, other = 0;
};
std::vector<SnowBench::AllocationSource> g_sources;
std::int64_t g_sourceFrames = 0;

// Heap allocations of steady play with 300 avatars, each charged to the first function of ours on its
// call stack. The stacks are taken only here, so the timing above is not disturbed by them. Two whole
// levels are played first, so the pools have reached the size that play needs.
void BM_SteadyPlayAllocations(benchmark::State& state)
{
    GameRun run;
    for (int level = 0; level < 2; ++level)
    {
        run.Restart(300);
        for (int i = 0; i < 60 * 60 && run.State() == GameState::Play; ++i)
        {
            run.Frame();
            if (i % kTopUpFrames == 0 && run.CrowdSize() * 10 < 300 * 9)
                run.Fill(300);
        }
    }
    Restart(run, 300);
    std::int64_t frames = 0;
    std::uint64_t total = 0;
    int framesThisRun = 0;
    for (auto _ : state)
    {
        Keep(state, run, 300, framesThisRun);
        ++framesThisRun;
        const std::uint64_t before = SnowBench::AllocationCount();
        SnowBench::AllocationRecorder::Begin();
        run.Frame();
        SnowBench::AllocationRecorder::End();
        total += SnowBench::AllocationCount() - before;
        for (const SnowBench::AllocationSource& s : SnowBench::AllocationRecorder::Sources())
        {
            bool merged = false;
            for (SnowBench::AllocationSource& g : g_sources)
                if (g.layer == s.layer && g.function == s.function)
                {
                    g.count += s.count;
                    merged = true;
                    break;
                }
            if (!merged)
                g_sources.push_back(s);
        }
        ++frames;
    }
    LayerCounts byLayer;
    for (const SnowBench::AllocationSource& s : g_sources)
    {
        if (s.layer == "engine")
            byLayer.engine += s.count;
        else if (s.layer == "framework")
            byLayer.framework += s.count;
        else if (s.layer == "game")
            byLayer.game += s.count;
        else
            byLayer.other += s.count;
    }
    g_sourceFrames = frames;
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["allocs/frame"] = static_cast<double>(total) / n;
    state.counters["engine"] = static_cast<double>(byLayer.engine) / n;
    state.counters["framework"] = static_cast<double>(byLayer.framework) / n;
    state.counters["game"] = static_cast<double>(byLayer.game) / n;
    state.counters["other"] = static_cast<double>(byLayer.other) / n;
}
BENCHMARK(BM_SteadyPlayAllocations)->Unit(benchmark::kMillisecond)->Iterations(600);

void PrintSources()
{
    if (g_sourceFrames == 0)
        return;
    std::sort(g_sources.begin(), g_sources.end(),
              [](const auto& a, const auto& b) { return a.count > b.count; });
    const char* path = std::getenv("SNOW_BENCH_ALLOC_SOURCES");
    std::FILE* out = path ? std::fopen(path, "w") : stderr;
    if (!out)
        out = stderr;
    std::fprintf(out,
                 "Heap allocations in steady play, 300 avatars, %lld frames, by first function of ours:\n",
                 static_cast<long long>(g_sourceFrames));
    std::fprintf(out, "%10s  %-10s %s\n", "per frame", "layer", "function");
    for (const SnowBench::AllocationSource& s : g_sources)
        std::fprintf(out, "%10.2f  %-10s %s\n",
                     static_cast<double>(s.count) / static_cast<double>(g_sourceFrames), s.layer.c_str(),
                     s.function.c_str());
    if (out != stderr)
        std::fclose(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // A fixed number of frames makes the same stretch of play every run, so instruction counts of two
    // builds compare frame for frame: SNOW_BENCH_FRAMES=600 adds BM_GameFrame/frames:600/avatars:N and
    // BM_WindowedFrame/frames:600/avatars:N.
    if (const char* frames = std::getenv("SNOW_BENCH_FRAMES"); frames && std::atoi(frames) > 0)
    {
        const std::string suffix = "/frames:" + std::to_string(std::atoi(frames));
        const std::pair<std::string, void (*)(benchmark::State&)> families[] = {
            {"BM_GameFrame", &BM_GameFrame}, {"BM_WindowedFrame", &BM_WindowedFrame}};
        for (const auto& [family, run] : families)
            benchmark::RegisterBenchmark((family + suffix).c_str(), run)
                ->ArgName("avatars")
                ->Arg(300)
                ->Arg(3000)
                ->Iterations(std::atoi(frames))
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintSources();
    benchmark::Shutdown();
    return 0;
}
