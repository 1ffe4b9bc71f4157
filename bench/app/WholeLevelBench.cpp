// Whole levels in play, frame by frame: from the start screen's tap to the last bonus block, on several
// seeds, the crowd held near its size. The game frame benchmark times the first seconds of a level only;
// this one shows whether the frames late in a level cost more than the early ones. The careful bot plays,
// as `--autoplay` does: a blind sweep of the finger no longer gets past the walls and rocks to the finish.
#include "bench/app/AllocationTracker.h"
#include "bench/app/GameRun.h"

#include "engine/core/Random.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/CrowdHold.h"
#include "game/crowd/PlayerController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using SnowBench::GameRun;

// The crowd is brought back to its size this often, outside the timing. Often enough that a crowd threading
// staggered rows of trees is topped up before the rows take all of it.
constexpr int kHoldFrames = 5;
// A level that has not ended by then (a crowd stuck at the bonus row) is cut off there.
constexpr int kMostFrames = 60 * 120;
// The bot taps the start screen once it has been shown half a second; it is given this long.
constexpr int kMostStartFrames = 60 * 10;

int Levels()
{
    const char* levels = std::getenv("SNOW_BENCH_LEVELS");
    const int n = levels ? std::atoi(levels) : 0;
    return n > 0 ? n : 3;
}

// Only in the run down the course: past the finish line the bonus row takes the crowd, and the level ends
// when it is gone.
void Hold(GameRun& run, int crowd)
{
    if (run.State() == GameState::Play)
        CrowdHold::Hold(*PlayerController::Instance(), crowd);
}

// With SNOW_BENCH_LEVEL_ALLOC_SOURCES=<file>, every frame's allocations are charged to the first function
// of ours on their stack and the sources written there (the stacks cost time: not for figures).
class LevelAllocationSources
{
public:
    LevelAllocationSources() : m_path(std::getenv("SNOW_BENCH_LEVEL_ALLOC_SOURCES")) {}
    void Begin() const
    {
        if (m_path)
            SnowBench::AllocationRecorder::Begin();
    }
    void End()
    {
        if (!m_path)
            return;
        SnowBench::AllocationRecorder::End();
        for (const SnowBench::AllocationSource& s : SnowBench::AllocationRecorder::Sources())
        {
            auto it = std::find_if(m_sources.begin(), m_sources.end(), [&](const auto& g)
                                   { return g.layer == s.layer && g.function == s.function; });
            if (it != m_sources.end())
                it->count += s.count;
            else
                m_sources.push_back(s);
        }
    }
    void Write(int crowd, std::int64_t frames)
    {
        if (!m_path || frames == 0)
            return;
        std::sort(m_sources.begin(), m_sources.end(), [](const auto& a, const auto& b) { return a.count > b.count; });
        if (std::FILE* out = std::fopen(m_path, "a"))
        {
            std::fprintf(out, "Heap allocations over whole levels, %d avatars, %lld frames:\n", crowd,
                         static_cast<long long>(frames));
            for (const SnowBench::AllocationSource& s : m_sources)
                std::fprintf(out, "%10.3f  %-10s %s\n", static_cast<double>(s.count) / static_cast<double>(frames),
                             s.layer.c_str(), s.function.c_str());
            std::fclose(out);
        }
    }

private:
    const char* m_path;
    std::vector<SnowBench::AllocationSource> m_sources;
};

// This thread's processor time: on a shared, loaded machine a frame's wall time also counts the waits for
// a core, which the processor time leaves out.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool Playing(const GameRun& run)
{
    return run.State() == GameState::Play || run.State() == GameState::Finish;
}

// One timed frame, a function of its own so that a profiler can count these alone
// (valgrind --tool=callgrind --toggle-collect='*WholeLevelFrame*').
[[gnu::noinline]] void WholeLevelFrame(GameRun& run)
{
    run.Step();
}

// The player's hand, outside the timing: the bot reads the course and writes the raw pointer, which is what
// the engine's input driver would do at the start of the same frame (a headless screen has no events to
// pump first), so the frame timed is the game's alone and not the bot's planning.
void Play(AutoplayBot& bot)
{
    bot.Drive();
}

// A new level with the start screen up, tapped by the bot through the input path; false if it never was.
bool StartLevel(GameRun& run, AutoplayBot& bot, int crowd)
{
    run.RestartWaiting(crowd);
    for (int i = 0; i < kMostStartFrames && run.State() != GameState::Play; ++i)
    {
        Play(bot);
        run.Step();
    }
    return run.State() == GameState::Play;
}

// Every frame of `Levels()` whole levels (seeds 1, 2, ...) from a fresh game, so the first level's frames
// include the pools' growth to what play needs. The time is the mean frame over all of them; `early` and
// `late` are the mean of the first and the last third of each level's frames, in milliseconds;
// `allocs/frame` counts every frame, `allocs/frame_first` the first level's alone (the pools' warm-up) and
// `allocs/frame_steady` the later levels'.
void BM_WholeLevel(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    const int levels = Levels();
    GameRun run;
    std::vector<double> frameMs;
    std::vector<int> frameCrowd;
    std::vector<double> frameCpuMs;
    frameCpuMs.reserve(kMostFrames);
    double totalCpuMs = 0.0, earlyCpuMs = 0.0, lateCpuMs = 0.0;
    frameMs.reserve(kMostFrames);
    frameCrowd.reserve(kMostFrames);
    double earlyCrowd = 0.0, lateCrowd = 0.0;
    double totalMs = 0.0, earlyMs = 0.0, lateMs = 0.0, crowdSum = 0.0;
    std::int64_t frames = 0, earlyFrames = 0, lateFrames = 0, firstFrames = 0;
    std::uint64_t allocations = 0, firstAllocations = 0;
    LevelAllocationSources sources;
    for (auto _ : state)
    {
        for (int level = 0; level < levels; ++level)
        {
            Snow::Random::Seed(static_cast<std::uint64_t>(level + 1));
            AutoplayBot::Settings settings = AutoplayBot::ForSkill(AutoplayBot::Skill::Careful);
            settings.seed = static_cast<std::uint64_t>(level + 1);
            // The frames of play are what is timed; a bot that has won enough coins would otherwise spend
            // the start screen in the shop, which these runs do not measure.
            settings.shops = false;
            AutoplayBot bot(settings);
            if (!StartLevel(run, bot, crowd))
            {
                state.SkipWithError("the bot did not get past the start screen");
                return;
            }
            frameMs.clear();
            frameCrowd.clear();
            frameCpuMs.clear();
            std::uint64_t levelAllocations = 0;
            while (Playing(run) && static_cast<int>(frameMs.size()) < kMostFrames)
            {
                if (frameMs.size() % kHoldFrames == 0)
                    Hold(run, crowd);
                Play(bot);
                const std::uint64_t before = SnowBench::AllocationCount();
                sources.Begin();
                const double c0 = ThreadCpuMs();
                const auto t0 = std::chrono::steady_clock::now();
                WholeLevelFrame(run);
                const auto t1 = std::chrono::steady_clock::now();
                frameCpuMs.push_back(ThreadCpuMs() - c0);
                levelAllocations += SnowBench::AllocationCount() - before;
                sources.End();
                frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                crowdSum += run.CrowdSize();
                frameCrowd.push_back(run.CrowdSize());
            }
            const auto n = static_cast<std::int64_t>(frameMs.size());
            const std::int64_t third = n / 3;
            for (std::int64_t i = 0; i < n; ++i)
            {
                const double ms = frameMs[static_cast<size_t>(i)];
                const double cpu = frameCpuMs[static_cast<size_t>(i)];
                totalMs += ms;
                totalCpuMs += cpu;
                const int size = frameCrowd[static_cast<size_t>(i)];
                if (i < third)
                {
                    earlyMs += ms;
                    earlyCpuMs += cpu;
                    earlyCrowd += size;
                    ++earlyFrames;
                }
                else if (i >= n - third)
                {
                    lateMs += ms;
                    lateCpuMs += cpu;
                    lateCrowd += size;
                    ++lateFrames;
                }
            }
            frames += n;
            allocations += levelAllocations;
            if (level == 0)
            {
                firstFrames = n;
                firstAllocations = levelAllocations;
            }
        }
        state.SetIterationTime(totalMs / 1000.0 / static_cast<double>(std::max<std::int64_t>(frames, 1)));
    }
    sources.Write(crowd, frames);
    const auto per = [](double v, std::int64_t n) { return v / static_cast<double>(std::max<std::int64_t>(n, 1)); };
    state.counters["early"] = per(earlyMs, earlyFrames);
    state.counters["late"] = per(lateMs, lateFrames);
    state.counters["late_over_early"] = earlyMs > 0.0 ? per(lateMs, lateFrames) / per(earlyMs, earlyFrames) : 0.0;
    state.counters["cpu"] = per(totalCpuMs, frames);
    state.counters["late_over_early_cpu"] =
        earlyCpuMs > 0.0 ? per(lateCpuMs, lateFrames) / per(earlyCpuMs, earlyFrames) : 0.0;
    state.counters["frames/level"] = per(static_cast<double>(frames), levels);
    state.counters["crowd"] = per(crowdSum, frames);
    // Past the finish line the crowd is no longer held: the bonus row takes it.
    state.counters["crowd_early"] = per(earlyCrowd, earlyFrames);
    state.counters["crowd_late"] = per(lateCrowd, lateFrames);
    state.counters["allocs/frame"] = per(static_cast<double>(allocations), frames);
    state.counters["allocs/frame_first"] = per(static_cast<double>(firstAllocations), firstFrames);
    state.counters["allocs/frame_steady"] =
        per(static_cast<double>(allocations - firstAllocations), frames - firstFrames);
}
BENCHMARK(BM_WholeLevel)
    ->ArgName("avatars")
    ->Arg(300)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
