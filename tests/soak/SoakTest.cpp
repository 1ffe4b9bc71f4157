// A long headless game played by the bot. The pools grow to what the largest crowd so far needs and the
// resident memory grows with them; beyond that nothing may build up: runs that need no more pooled
// objects leave the scene and the memory where they were.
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
    int crowdMax = 0;
    int pooled = 0;
    int objects = 0;
};

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double d = n * sxx - sx * sx;
    return std::abs(d) < 1e-9 ? 0.0 : (n * sxy - sx * sy) / d;
}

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
    }

    const size_t every = std::max<size_t>(1, samples.size() / 30);
    for (size_t i = 0; i < samples.size(); i += every)
        std::printf("run %3d  level %3d  resident %6ld KiB  crowd max %4d  pooled %5d  scene objects %6d\n",
                    samples[i].run, samples[i].level, samples[i].rssKiB, samples[i].crowdMax,
                    samples[i].pooled, samples[i].objects);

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

    // Memory as the pools explain it (a fitted cost per pooled object) plus what is left; what is left
    // must not climb after the warm-up. The allocator hands pages back and takes them again, so single
    // runs swing by a few MiB; a leak shows as a trend.
    std::vector<double> pooled, rss;
    for (size_t i = 2; i < samples.size(); ++i)
    {
        pooled.push_back(samples[i].pooled);
        rss.push_back(static_cast<double>(samples[i].rssKiB));
    }
    const double perObject = std::max(0.0, Slope(pooled, rss));
    std::vector<double> run, rest;
    for (size_t i = static_cast<size_t>(warmUp) - 1; i < samples.size(); ++i)
    {
        run.push_back(samples[i].run);
        rest.push_back(static_cast<double>(samples[i].rssKiB) - perObject * samples[i].pooled);
    }
    const double restTrend = Slope(run, rest);
    const Sample& first = samples[static_cast<size_t>(warmUp) - 1];
    const Sample& last = samples.back();
    std::printf(
        "resident memory: run %d (level %d) %ld KiB, run %d (level %d) %ld KiB, growth %ld KiB; pooled "
        "objects %d -> %d at %.1f KiB each; the rest trends %.2f KiB per run\n",
        first.run, first.level, first.rssKiB, last.run, last.level, last.rssKiB, last.rssKiB - first.rssKiB,
        first.pooled, last.pooled, perObject, restTrend);
    // Where glibc takes its 3-4 MiB steps moves with the load and the cores (fewer arenas on two), and that
    // alone fits a trend of up to ~45 KiB a run over 20 runs with nothing leaked (measured); three pooled
    // skiers' worth a run (~85 KiB) still stands above the limit, and leaked objects show in the drift above.
    EXPECT_LT(restTrend, 64.0) << "resident memory climbs beyond what the pools explain";
    std::filesystem::remove_all(dir);
}

}  // namespace
