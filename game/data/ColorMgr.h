#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/events/Singleton.h"

#include <vector>

/// The level colour themes: four parallel colour lists, one theme per index. Set by the scene; the length
/// of `TreeColors` is the number of themes. Reach it through `Instance()`.
class ColorMgr : public Snow::Component, public Quarn::SceneSingleton<ColorMgr>
{
public:
    /// Main colour of the tree material per theme.
    std::vector<Snow::Color> TreeColors;
    /// Shadow colour of the tree material per theme.
    std::vector<Snow::Color> TreeShadowColors;
    /// Progress bar images and texts per theme.
    std::vector<Snow::Color> ProgressBarColor;
    /// Progress bar's secondary images and texts per theme.
    std::vector<Snow::Color> ProgressDirectorColor;

    /// The colour of theme `idx` from its list, or the list's first colour for a theme it lacks.
    Snow::Color GetTreeColor(int idx) const { return GetColor(idx, TreeColors); }
    Snow::Color GetTreeShadowColor(int idx) const { return GetColor(idx, TreeShadowColors); }
    Snow::Color GetProgressBarColor(int idx) const { return GetColor(idx, ProgressBarColor); }
    Snow::Color GetProgressDirectorColor(int idx) const { return GetColor(idx, ProgressDirectorColor); }

    /// Entry `idx` of `colors`, or its first entry when `idx` is outside it (white for an empty list).
    static Snow::Color GetColor(int idx, const std::vector<Snow::Color>& colors);
};
