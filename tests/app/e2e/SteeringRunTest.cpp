// Steering is the skill: a crowd that never steers, or that holds the drag at one bank, loses every course
// from level 3 on. Played through the real program, so the crowd's true width and line count, not only
// where the trunks stand.
#include "engine/store/PreferenceStore.h"
#include "tests/app/e2e/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

struct Course
{
    int level;
    std::vector<int> patterns;  ///< empty: the level's own stored course
    std::string name;
};

struct Attempt
{
    const Course* course;
    std::string bot;
    int seed;
    fs::path dir;
    int pid = -1;
};

std::vector<Course> Courses()
{
    std::vector<Course> courses;
    for (int level = 3; level <= 10; ++level) courses.push_back({level, {}, "level " + std::to_string(level)});
    // A stretch may open a course and follow itself, so nine of one stretch is a course a level can draw.
    for (int stretch = 11; stretch <= 28; ++stretch)
        courses.push_back({11, std::vector<int>(9, stretch), "stretch " + std::to_string(stretch) + " nine times"});
    return courses;
}

void StartAttempt(Attempt& run)
{
    const fs::path data = run.dir / "data";
    fs::create_directories(data);
    {
        std::unique_ptr<Snow::PreferenceStore> store = Snow::PreferenceStore::OpenFile(data / "prefs.sqlite3");
        store->SetInt("PLAYER_MAP_LEVEL_KEY", run.course->level);
        if (!run.course->patterns.empty())
            store->SetString("PLAYER_MAP_DATA_KEY",
                             json{{"PatternIdxs", run.course->patterns}, {"ColorIdx", 0}}.dump());
    }
    run.pid = Start("--headless --bot " + run.bot + " --levels 1 --seed " + std::to_string(run.seed) +
                        " --data-dir '" + data.string() + "' --report '" + (run.dir / "report.json").string() + "'",
                    run.dir);
}

TEST(SteeringRun, EveryCourseFromLevel3IsLostByACrowdThatNeverSteersOrHugsABank)
{
    const std::vector<Course> courses = Courses();
    std::vector<Attempt> runs;
    const fs::path root = Scratch("steering");
    // Odd seeds hold the bank on one side, even ones the other; the crowd that never steers gets both too.
    for (const Course& course : courses)
        for (const char* bot : {"idle", "bank"})
            for (int seed : {1, 2})
                runs.push_back({&course, bot, seed,
                                root / (std::to_string(runs.size()) + "-" + bot + "-" + std::to_string(seed))});

    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < runs.size(); first += kAtOnce)
    {
        const size_t last = std::min(runs.size(), first + kAtOnce);
        for (size_t i = first; i < last; ++i) StartAttempt(runs[i]);
        for (size_t i = first; i < last; ++i)
        {
            Attempt& run = runs[i];
            const std::string what = run.course->name + ", bot " + run.bot + ", seed " + std::to_string(run.seed);
            ASSERT_EQ(Finish(run.pid), 0) << what << ": " << ReadText(run.dir / "stderr.txt");
            const json report = json::parse(ReadText(run.dir / "report.json"));
            ASSERT_EQ(report["runs"].size(), 1u) << what;
            EXPECT_FALSE(report["runs"][0]["won"].get<bool>()) << what << " was won without steering";
        }
    }
}

}  // namespace
