#include "app/AssetsCheck.h"

#include "engine/scene/Resources.h"
#include "tools/patterneditor/PatternCheck.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The stored patterns the folder lacks; a folder without any of them plays no level at all.
std::vector<int> MissingPatterns(const std::string& assetsDir)
{
    std::vector<int> missing;
    for (int i = 1; i <= kStoredPatternCount; ++i)
    {
        std::error_code ec;
        const std::filesystem::path file =
            std::filesystem::path(assetsDir) / "MapPattern" / ("Pattern" + std::to_string(i) + ".json");
        if (!std::filesystem::is_regular_file(file, ec))
            missing.push_back(i);
    }
    return missing;
}
}  // namespace

bool AssetsFound(std::ostream& out)
{
    const std::string dir = Snow::Resources::AssetsDir();
    if (!dir.empty())
    {
        const std::vector<int> missing = MissingPatterns(dir);
        if (missing.empty())
            return true;
        if (missing.size() < static_cast<std::size_t>(kStoredPatternCount))
        {
            // Only the levels of the missing patterns are short of a course: worth a line, not a refusal.
            out << "snowcrowd: the assets in " << dir << " lack " << missing.size() << " of the "
                << kStoredPatternCount << " course patterns (Pattern" << missing.front() << ".json first)\n";
            return true;
        }
        out << "snowcrowd: cannot start: " << dir << "/MapPattern holds none of the game's "
            << kStoredPatternCount << " course patterns (Pattern1.json to Pattern" << kStoredPatternCount
            << ".json).\nReinstall the game, or set SNOW_ASSETS_DIR to a folder whose MapPattern/ holds them.\n";
        return false;
    }
    out << "snowcrowd: cannot start: the game's assets (a readable MapPattern folder) were not found.\n"
        << "Looked in:\n";
    for (const Snow::Resources::AssetsPlace& place : Snow::Resources::AssetsSearchPlaces())
        out << "  " << place.origin << ": " << (place.dir.empty() ? "(not set)" : place.dir) << "\n";
    out << "Set SNOW_ASSETS_DIR to the folder that holds MapPattern/, or reinstall the game.\n";
    return false;
}
