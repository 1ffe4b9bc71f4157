#include "app/RunReport.h"

#include "app/OutputPath.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>

namespace
{
// Floats (not doubles) so that 13.1 is written as 13.1; ordered members so the file reads in the order
// of the documented form.
using ReportValue = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;

// Divided, not multiplied, back: 862 / 10 is the float nearest 86.2, 862 * 0.1 is not.
float Rounded(float value, float perUnit)
{
    return std::round(value * perUnit) / perUnit;
}
}  // namespace

std::string ReportJson(std::uint64_t seed, const std::vector<LevelRun>& runs)
{
    ReportValue report = ReportValue::object();
    report["seed"] = seed;
    ReportValue list = ReportValue::array();
    for (const LevelRun& r : runs)
    {
        ReportValue entry = ReportValue::object();
        entry["level"] = r.level;
        entry["patterns"] = r.patterns;
        entry["speed"] = r.speed;
        entry["won"] = r.won;
        entry["score"] = r.score;
        entry["bonus"] = r.bonus;
        entry["reward"] = r.reward;
        entry["coins"] = r.coins;
        entry["crowdMax"] = r.crowdMax;
        entry["crowdAtFinish"] = r.crowdAtFinish;
        entry["frames"] = r.frames;
        entry["seconds"] = Rounded(r.seconds, 100.0f);
        entry["wallMs"] = Rounded(r.wallMs, 10.0f);
        entry["stars"] = r.stars;
        entry["objects"] = r.objects;
        entry["pooled"] = r.pooled;
        entry["heapKiB"] = r.heapKiB;
        entry["outfit"] = r.outfit;
        entry["owned"] = r.owned;
        list.push_back(std::move(entry));
    }
    report["runs"] = std::move(list);
    return report.dump(2);
}

namespace fs = std::filesystem;

bool WriteReport(const fs::path& file, std::uint64_t seed, const std::vector<LevelRun>& runs,
                 std::string& error)
{
    const fs::path target = ResolveLinks(file);
    if (const std::string what = NotAFile(target); !what.empty())
    {
        error = fmt::format("\"{0}\" is {1}, not a file; the report was not written there", target.string(),
                            what);
        return false;
    }
    const fs::path parent = target.parent_path();
    std::error_code ec;
    if (!parent.empty())
        fs::create_directories(parent, ec);
    // Written beside the target and renamed over it, so a reader never sees half a report.
    const fs::path temp = target.string() + ".tmp-" + std::to_string(::getpid());
    fs::remove(temp, ec);
    {
        std::ofstream out(temp, std::ios::trunc);
        out << ReportJson(seed, runs) << '\n';
        out.flush();
        if (!out)
        {
            error = fmt::format("cannot write \"{0}\"", temp.string());
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec)
    {
        error = fmt::format("cannot write \"{0}\": {1}", target.string(), ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string SummaryLine(int index, const LevelRun& run)
{
    return fmt::format(
        "run {0}: level {1} {2}, score {3}, bonus {4}, reward {5}, coins {6}, crowd max {7} at "
        "finish {8}, {9} frames ({10:.2f} s simulated, {11:.1f} ms), outfit {12}, {13} owned",
        index, run.level, run.won ? "won" : "lost", run.score, run.bonus, run.reward, run.coins, run.crowdMax,
        run.crowdAtFinish, run.frames, run.seconds, run.wallMs, run.outfit, run.owned);
}
