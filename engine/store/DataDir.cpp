#include "engine/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace Snow
{

std::filesystem::path DefaultDataDir()
{
    // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "snowcrowd";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
    {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "snowcrowd";
    std::error_code ec;
    return std::filesystem::current_path(ec) / "snowcrowd-data";
}

}  // namespace Snow
