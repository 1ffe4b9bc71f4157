#include "game/data/ColorMgr.h"

Snow::Color ColorMgr::GetColor(int idx, const std::vector<Snow::Color>& colors)
{
    // Content guarantees at least one colour per list; an empty one still must not take the game down.
    if (colors.empty())
        return Snow::Color::White();
    if (idx < 0 || idx >= static_cast<int>(colors.size()))
        return colors[0];
    return colors[static_cast<size_t>(idx)];
}
