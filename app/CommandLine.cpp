#include "app/CommandLine.h"

#include "app/Version.h"
#include "game/autoplay/CrowdHold.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <regex>
#include <utility>
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif

namespace
{
// A window or virtual screen smaller than this shows nothing usable; a larger one only eats memory.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
// More level runs or frames than anyone waits for.
constexpr long kMaxCount = 1'000'000'000L;

// Whether the flag was on the command line; a flag this target does not offer never is.
bool Given(const CLI::App& app, const char* flag)
{
    return app.get_option_no_throw(flag) && app.count(flag) > 0;
}

// A whole number from `lo` to `hi` in plain digits; none for anything else ("-1", "2.5", "1e3", "").
std::optional<int> WholeNumberIn(const std::string& text, int lo, int hi)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    return value >= lo && value <= hi ? std::optional<int>(value) : std::nullopt;
}
}  // namespace

std::string VersionText()
{
    return std::string("snowcrowd ") + SNOW_VERSION + " (commit " + SNOW_COMMIT + ")";
}

std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitCode)
{
    RunOptions o;
    CLI::App app{"snowcrowd - steer a crowd of skiers down the slope with one finger.", "snowcrowd"};
    app.set_version_flag("--version", VersionText());
    std::string size;
    app.add_flag("--headless", o.headless, "Run without a window or GPU, on a virtual 1080x1920 screen");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in bot play through the real input path");
    app.add_option("--bot", o.bot,
                   "How well the bot plays (implies --autoplay): careful (the default), sloppy, idle (never "
                   "steers) or bank (holds the drag at one side)")
        ->check(CLI::IsMember({"careful", "sloppy", "idle", "bank"}));
    // Bounds that print as plain numbers: the stock positive-number check names the largest double.
    app.add_option("--levels", o.levels, "Stop after N level runs (a retry counts as a run)")
        ->check(CLI::Range(1L, kMaxCount));
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(1L, kMaxCount));
    // Read as text: the number parser would take "-1" as a huge unsigned seed rather than refuse it.
    std::string seed;
    app.add_option("--seed", seed, "Seed of the random source (0 or more), so a run replays");
    app.add_option("--data-dir", o.dataDir, "Folder of the player's saved data (default: XDG data folder)");
    app.add_flag("--wait", o.wait,
                 "When another copy of the game uses the data folder, wait for it to close rather than stop");
    app.add_option("--report", o.reportFile, "Write a JSON summary of the level runs to FILE");
    app.add_option("--screenshot", o.screenshotFile, "Write a PNG of the last frame to FILE");
    app.add_option("--scene", o.scene,
                   "Start in scene NAME (Startup, MainGame, Board, Ranking, PatternEditor)");
    app.add_option("--size", size, "Window size WxH (default 540x960)");
    app.add_option("--pattern", o.pattern, "Pattern number for the pattern editor")
        ->check(CLI::Range(1, 999));
    std::string fps;
    app.add_option("--fps", fps, "Most frames a second in a window (10 to 1000, default 60)");
    app.add_flag("--mute", o.mute, "Start with the sound off (M switches it back on)");
    app.add_flag("--pattern-check", o.patternCheck,
                 "Load and build every stored pattern, print a summary, exit");
    app.add_flag("--dev", o.dev,
                 "Developer tools: Space saves a screenshot, F1 shows the frame-rate overlay");
    std::string safeArea;
    app.add_option("--safe-area", safeArea,
                   "Simulate a notched screen: safe-area insets TOP,BOTTOM,LEFT,RIGHT in pixels");
    app.add_option("--record", o.recordFile, "Record the run (time steps and input) to the replay FILE");
    app.add_option("--replay", o.replayFile,
                   "Play the replay FILE back from its recorded start, in a temporary data folder");
    app.add_flag("--jitter-steps", o.jitterSteps,
                 "Headless: vary the frame step between 1/144 and 1/30 s (seeded), as a real screen does");
    std::string crowd;
    app.add_option("--crowd", crowd,
                   "Hold the crowd at about N skiers while levels are played (1 to " +
                       std::to_string(CrowdHold::kMost) + "), to see a frame at a known crowd");
    app.add_flag("--watch-replays", o.watchReplays,
                 "With --autoplay: the bot watches the replay of every level it finishes before going on");
#ifdef __EMSCRIPTEN__
    // A page has no files of the player's to name, no window to size and nothing to run headless: those
    // flags are unknown there, and refused as any unknown flag is.
    if (BrowserLoop::InBrowser())
        for (const char* flag : {"--headless", "--data-dir", "--report", "--screenshot", "--size", "--fps",
                                 "--pattern-check", "--record", "--replay", "--jitter-steps", "--watch-replays"})
            if (CLI::Option* option = app.get_option_no_throw(flag))
                app.remove_option(option);
#endif
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        exitCode = app.exit(e);
        return std::nullopt;
    }
    if (!o.bot.empty())
        o.autoplay = true;
    if (!o.recordFile.empty() && !o.replayFile.empty())
    {
        std::cerr << "snowcrowd: --record and --replay cannot be used together\n";
        exitCode = 2;
        return std::nullopt;
    }
    // A replay feeds recorded input to the game alone; the skiers the hold adds would not be in it.
    for (const auto& [flag, given] : {std::pair{"--record", !o.recordFile.empty()},
                                      {"--replay", !o.replayFile.empty()},
                                      {"--watch-replays", o.watchReplays}})
    {
        if (Given(app, "--crowd") && given)
        {
            std::cerr << "snowcrowd: --crowd cannot be used with " << flag << "\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (o.watchReplays && !o.autoplay)
    {
        std::cerr << "snowcrowd: --watch-replays is for the bot: use it with --autoplay\n";
        exitCode = 2;
        return std::nullopt;
    }
    // An empty folder name would quietly mean the default one, the player's real save; an empty file name
    // would quietly mean no file at all.
    for (const auto& [flag, value] : {std::pair<const char*, const std::string*>{"--data-dir", &o.dataDir},
                                      {"--report", &o.reportFile},
                                      {"--screenshot", &o.screenshotFile},
                                      {"--record", &o.recordFile},
                                      {"--replay", &o.replayFile}})
    {
        if (Given(app, flag) && value->empty())
        {
            std::cerr << "snowcrowd: " << flag << " needs a " << (value == &o.dataDir ? "folder" : "file")
                      << " name\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    o.seedGiven = Given(app, "--seed");
    if (o.seedGiven)
    {
        const bool digits =
            !seed.empty() && seed.size() <= 19 && seed.find_first_not_of("0123456789") == std::string::npos;
        if (!digits)
        {
            std::cerr << "snowcrowd: --seed expects a whole number from 0 to 9999999999999999999 (got \""
                      << seed << "\")\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.seed = std::stoull(seed);
    }
    o.fpsGiven = Given(app, "--fps");
    if (o.fpsGiven)
    {
        const std::optional<int> value = WholeNumberIn(fps, 10, 1000);
        if (!value)
        {
            std::cerr << "snowcrowd: --fps expects a whole number of frames a second from 10 to 1000 (got \""
                      << fps << "\")\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.fps = *value;
    }
    if (Given(app, "--crowd"))
    {
        const std::optional<int> value = WholeNumberIn(crowd, 1, CrowdHold::kMost);
        if (!value)
        {
            std::cerr << "snowcrowd: --crowd expects a whole number of skiers from 1 to " << CrowdHold::kMost
                      << " (got \"" << crowd << "\")\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.crowd = *value;
    }
    if (!size.empty())
    {
        std::smatch m;
        const std::regex re("^([0-9]{1,6})x([0-9]{1,6})$");
        if (!std::regex_match(size, m, re))
        {
            std::cerr << "snowcrowd: --size expects WIDTHxHEIGHT, for example 540x960 (got \"" << size
                      << "\")\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
        if (o.width < kMinSide || o.width > kMaxSide || o.height < kMinSide || o.height > kMaxSide)
        {
            std::cerr << "snowcrowd: --size takes each side from " << kMinSide << " to " << kMaxSide
                      << " pixels (got \"" << size << "\")\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.sizeGiven = true;
    }
    if (Given(app, "--safe-area"))
    {
        o.safeArea = SafeAreaInsets::Parse(safeArea);
        if (!o.safeArea)
        {
            std::cerr
                << "snowcrowd: --safe-area expects TOP,BOTTOM,LEFT,RIGHT in pixels, for example 80,0,0,0"
                << " (got \"" << safeArea << "\")\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    return o;
}
