// A long headless game played by the bot: after a warm-up its resident memory stays flat, and the scene
// and its pools stay at a bounded size, level after level.
#include "tests/soak/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <unistd.h>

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
};

// Least-squares slope of the resident memory over the runs after warm-up. [Units: KiB per run]
double Slope(const std::vector<Sample>& samples)
{
    const double n = static_cast<double>(samples.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples)
    {
        sx += s.run;
        sy += static_cast<double>(s.rssKiB);
        sxx += static_cast<double>(s.run) * s.run;
        sxy += static_cast<double>(s.run) * static_cast<double>(s.rssKiB);
    }
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0.0 : (n * sxy - sx * sy) / d;
}

TEST(Soak, ResidentMemoryStaysFlatAndPoolsBoundedLevelAfterLevel)
{
    // SNOW_SOAK_LEVELS=300 makes this the long run; the warm-up is a third of the runs, at most 20.
    const int levels = EnvInt("SNOW_SOAK_LEVELS", 30);
    const int warmUp = std::min(20, levels / 3);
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
        if (!std::regex_search(*line, m, runLine))
            continue;
        samples.push_back({std::stoi(m[1]), std::stoi(m[2]), game.ResidentKiB()});
    }
    ASSERT_EQ(game.Wait(), 0) << "the game did not finish its runs; see " << (dir / "stderr.log");
    ASSERT_EQ(static_cast<int>(samples.size()), levels);

    const std::vector<Sample> steady(samples.begin() + warmUp - 1, samples.end());
    const long first = steady.front().rssKiB;
    const long peak = std::max_element(steady.begin(), steady.end(), [](auto& a, auto& b) { return a.rssKiB < b.rssKiB; })->rssKiB;
    const double slope = Slope(steady);
    std::printf("resident memory: run %d (level %d) %ld KiB, run %d (level %d) %ld KiB, growth %ld KiB, peak %ld KiB, "
                "trend %.1f KiB per run\n",
                steady.front().run, steady.front().level, first, steady.back().run, steady.back().level,
                steady.back().rssKiB, steady.back().rssKiB - first, peak, slope);
    // Allocator pages come and go by a few hundred KiB; a leak of a pooled object or a course per level
    // shows as a steady climb well above that.
    EXPECT_LT(slope, 16.0) << "resident memory climbs after warm-up";
    EXPECT_LT(peak - first, 6 * 1024) << "resident memory rose by more than 6 MiB after warm-up";

    std::ifstream in(report);
    const nlohmann::json runs = nlohmann::json::parse(in).at("runs");
    ASSERT_EQ(static_cast<int>(runs.size()), levels);
    if (!runs.front().contains("pooled"))
        GTEST_SKIP() << "the report has no pool sizes";
    // The pools grow to what the largest crowd and course need, then stop: after warm-up no run may need
    // more than the largest crowd seen so far explains.
    int pooledAtWarmUp = 0, objectsAtWarmUp = 0, pooledMax = 0, objectsMax = 0;
    for (int i = 0; i < levels; ++i)
    {
        const int pooled = runs[i].at("pooled").get<int>();
        const int objects = runs[i].at("objects").get<int>();
        if (i == warmUp - 1)
        {
            pooledAtWarmUp = pooled;
            objectsAtWarmUp = objects;
        }
        pooledMax = std::max(pooledMax, pooled);
        objectsMax = std::max(objectsMax, objects);
    }
    std::printf("pooled objects: %d after warm-up, %d at most; scene objects: %d after warm-up, %d at most\n",
                pooledAtWarmUp, pooledMax, objectsAtWarmUp, objectsMax);
    EXPECT_LE(pooledMax, pooledAtWarmUp * 2) << "the pools kept growing after warm-up";
    EXPECT_LE(objectsMax, objectsAtWarmUp * 2) << "the scene kept growing after warm-up";
    std::filesystem::remove_all(dir);
}

}  // namespace
