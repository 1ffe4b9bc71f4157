#pragma once

#include "app/LevelRun.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// The `--report` file: `{"seed": 7, "runs": [{"level": 1, "patterns": [1], "speed": 13.0, ...}]}`, one
/// object per level run in order, floats in their shortest form.
std::string ReportJson(std::uint64_t seed, const std::vector<LevelRun>& runs);

/// Writes the report through a temporary file renamed over `file`; a link is followed to the file it
/// names. False, with the reason in `error`, when it cannot be written or the path is a folder, a named
/// pipe or a device, which are left as they are.
bool WriteReport(const std::filesystem::path& file, std::uint64_t seed, const std::vector<LevelRun>& runs,
                 std::string& error);

/// The one line printed for each run: "run 3  level 2  won   score 41  bonus 750 ...".
std::string SummaryLine(int index, const LevelRun& run);
