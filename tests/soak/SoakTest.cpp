// A long headless game played by the bot. The pools grow to what the largest crowd so far needs and the
// heap grows with them; beyond that nothing may build up: runs that need no more pooled objects leave the
// scene and the heap where they were.
#include "tests/soak/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace
{

using SnowSoak::GameProcess;

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct Sample
{
    int run = 0;
    int level = 0;
    long rssKiB = 0;
    long heapKiB = 0;
    int crowdMax = 0;
    int pooled = 0;
    int objects = 0;
};

TEST(Soak, MemoryAndSceneFollowOnlyThePoolsLevelAfterLevel)
{
    // SNOW_SOAK_LEVELS=300 makes this the long run; the warm-up is a third of the runs, at most 20.
    const int levels = EnvInt("SNOW_SOAK_LEVELS", 30);
    const int warmUp = std::max(1, std::min(20, levels / 3));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snowcrowd-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path report = dir / "report.json";

    GameProcess game({"--headless", "--autoplay", "--levels", std::to_string(levels), "--seed", "20261223",
                      "--data-dir", (dir / "data").string(), "--report", report.string()},
                     dir / "stderr.log");
    const std::regex runLine(R"(^run (\d+): level (\d+) )");
    std::vector<Sample> samples;
    while (std::optional<std::string> line = game.ReadLine(std::chrono::minutes(5)))
    {
        std::smatch m;
        if (std::regex_search(*line, m, runLine))
            samples.push_back({std::stoi(m[1]), std::stoi(m[2]), game.ResidentKiB()});
    }
    ASSERT_EQ(game.Wait(), 0) << "the game did not finish its runs; see " << (dir / "stderr.log");
    ASSERT_EQ(static_cast<int>(samples.size()), levels);
    std::ifstream in(report);
    const nlohmann::json runs = nlohmann::json::parse(in).at("runs");
    ASSERT_EQ(static_cast<int>(runs.size()), levels);
    for (int i = 0; i < levels; ++i)
    {
        samples[i].crowdMax = runs[i].at("crowdMax").get<int>();
        samples[i].pooled = runs[i].at("pooled").get<int>();
        samples[i].objects = runs[i].at("objects").get<int>();
        samples[i].heapKiB = runs[i].at("heapKiB").get<long>();
    }

    const size_t every = std::max<size_t>(1, samples.size() / 30);
    for (size_t i = 0; i < samples.size(); i += every)
        std::printf("run %3d  level %3d  heap %6ld KiB  resident %6ld KiB  crowd max %4d  pooled %5d  "
                    "scene objects %6d\n",
                    samples[i].run, samples[i].level, samples[i].heapKiB, samples[i].rssKiB,
                    samples[i].crowdMax, samples[i].pooled, samples[i].objects);

    // The pools are bounded by the largest crowd: avatars in the crowd and in flight, plus the course.
    int largestCrowd = 0;
    for (const Sample& s : samples)
    {
        largestCrowd = std::max(largestCrowd, s.crowdMax);
        EXPECT_LE(s.pooled, 4 * largestCrowd + 400) << "run " << s.run << ": the pools outgrew the crowds";
    }

    // Between runs that needed no more pooled objects, the scene neither gains objects nor memory.
    long objectsDrift = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i].pooled == samples[i - 1].pooled)
            objectsDrift += samples[i].objects - samples[i - 1].objects;
    std::printf("scene objects drifted by %ld in runs that grew no pool\n", objectsDrift);
    EXPECT_LE(std::abs(objectsDrift), 50) << "scene objects build up in runs that grew no pool";

    // Between runs that needed no more pooled objects the heap stays where it was. It is exact (what is
    // handed out, not the pages the allocator keeps) and the same for a seed on a build, but each course
    // and crowd leaves its own few KiB of high-water marks either way; a leak adds to every step, so the
    // middle step after the warm-up is what a run leaks.
    std::vector<long> steps;
    for (size_t i = static_cast<size_t>(warmUp); i < samples.size(); ++i)
        if (samples[i].pooled == samples[i - 1].pooled)
            steps.push_back(samples[i].heapKiB - samples[i - 1].heapKiB);
    ASSERT_FALSE(steps.empty()) << "every run grew a pool: nothing to compare the heap over";
    std::sort(steps.begin(), steps.end());
    const double middle = steps.size() % 2 ? static_cast<double>(steps[steps.size() / 2])
                                           : (steps[steps.size() / 2 - 1] + steps[steps.size() / 2]) / 2.0;
    const Sample& first = samples[static_cast<size_t>(warmUp) - 1];
    const Sample& last = samples.back();
    std::printf("heap in use: run %d (level %d) %ld KiB, run %d (level %d) %ld KiB (resident %ld -> %ld KiB), "
                "pooled objects %d -> %d; over the %zu runs that grew no pool the middle step is %.1f KiB "
                "(from %ld to %ld)\n",
                first.run, first.level, first.heapKiB, last.run, last.level, last.heapKiB, first.rssKiB,
                last.rssKiB, first.pooled, last.pooled, steps.size(), middle, steps.front(), steps.back());
    // A pooled skier costs about 25 KiB: half of one a run stands well above what courses leave behind.
    EXPECT_LT(middle, 12.0) << "the heap climbs in runs that needed no more pooled objects";
    std::filesystem::remove_all(dir);
}

}  // namespace
