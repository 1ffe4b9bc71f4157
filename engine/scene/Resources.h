#pragma once

#include "engine/scene/Scene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Snow
{

/// The resource store: templates by resource path ("Human", "UI/StartUI") and text resources under
/// the assets folder by path without extension ("MapPattern/Pattern3" -> assets/MapPattern/Pattern3.json).
class Resources
{
public:
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    /// Null when no template has that path.
    static const TemplateBuilder* FindTemplate(std::string_view path);

    /// The text of `assets/<path>.json`, `.txt` or `.csv`, whichever exists first; none when missing.
    static std::optional<std::string> LoadText(std::string_view path);

    /// One place the assets folder is looked for: what it is ("$SNOW_ASSETS_DIR", "installed", "source tree")
    /// and the folder (empty when $SNOW_ASSETS_DIR is not set).
    struct AssetsPlace
    {
        std::string origin;
        std::string dir;
    };

    /// The places looked at, in order: $SNOW_ASSETS_DIR; the installed folder beside the program
    /// (`<exe>/../share/snowcrowd`); the source tree of the build, only for a program run from inside that
    /// build. Never the working directory.
    static std::vector<AssetsPlace> AssetsSearchPlaces();
    /// True when `dir` holds assets: a `MapPattern` folder that can be read.
    static bool HoldsAssets(const std::string& dir);

    /// The assets folder: `SetAssetsDir`, else the first search place that holds assets; empty when none does
    /// (and then every text resource answers none).
    static std::string AssetsDir();
    /// Empty to search again.
    static void SetAssetsDir(std::string dir);
};

/// Physics layers by name: a table of up to 32 names; "Default" is layer 0.
class Layers
{
public:
    /// Layer index of a name, or -1 when the table does not hold it.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    /// Content only: names a layer slot. [Limits: 0 <= layer < 32]
    static void Define(int layer, std::string name);
    /// Bit mask of the named layers (unknown names add nothing).
    static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace Snow
