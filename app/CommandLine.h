#pragma once

#include "app/SafeAreaInsets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the command line asked for.
struct RunOptions
{
    bool headless = false;
    bool autoplay = false;
    /// The bot's skill by name ("careful", "sloppy", "idle", "bank"); empty plays careful.
    std::string bot;
    long levels = 0;
    long frames = 0;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    /// Wait for another copy of the game to leave the data folder rather than stop.
    bool wait = false;
    std::string reportFile;
    std::string screenshotFile;
    std::string scene;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    int pattern = 0;
    bool patternCheck = false;
    /// The developer tools (screenshot key, frame-rate overlay): off for a player.
    bool dev = false;
    /// A simulated safe area, for trying notched screens on a desktop.
    std::optional<SafeAreaInsets> safeArea;
    /// Frames a second a window is held to when vsync does not hold it.
    int fps = 60;
    bool fpsGiven = false;
    /// Start with the sound muted (key M brings it back).
    bool mute = false;
    std::string recordFile;
    std::string replayFile;
    bool jitterSteps = false;
    bool watchReplays = false;
    /// Skiers the crowd is held at while levels are played, for measuring a frame at a known crowd; 0 leaves
    /// the crowd to the game. [Limits: 0, or 1 to CrowdHold::kMost]
    int crowd = 0;
};

/// "snowcrowd <version> (commit <git commit>)", as --version prints it.
std::string VersionText();

/// Parses argv. On --help prints the usage and returns exit code 0 in `exitCode`; on a bad argument prints
/// a message and sets a non-zero exit code. Returns the options when the program should run.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int& exitCode);
