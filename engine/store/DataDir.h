#pragma once

#include <filesystem>

namespace Snow
{

/// The folder of the player's data when no `--data-dir` is given: `$XDG_DATA_HOME/snowcrowd/` when that
/// variable holds an absolute path, else `~/.local/share/snowcrowd/`. The folder is not created here.
std::filesystem::path DefaultDataDir();

}  // namespace Snow
