#include "app/AssetsCheck.h"

#include "engine/scene/Resources.h"

bool AssetsFound(std::ostream& out)
{
    if (!Snow::Resources::AssetsDir().empty())
        return true;
    out << "snowcrowd: cannot start: the game's assets (a readable MapPattern folder) were not found.\n"
        << "Looked in:\n";
    for (const Snow::Resources::AssetsPlace& place : Snow::Resources::AssetsSearchPlaces())
        out << "  " << place.origin << ": " << (place.dir.empty() ? "(not set)" : place.dir) << "\n";
    out << "Set SNOW_ASSETS_DIR to the folder that holds MapPattern/, or reinstall the game.\n";
    return false;
}
