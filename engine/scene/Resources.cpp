#include "engine/scene/Resources.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetPlaces.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace Snow
{

namespace
{
namespace fs = std::filesystem;

std::map<std::string, TemplateBuilder, std::less<>>& Templates()
{
    static std::map<std::string, TemplateBuilder, std::less<>> templates;
    return templates;
}

// Searched once, on first use; a set folder stands until it is cleared.
std::optional<std::string>& AssetsFolder()
{
    static std::optional<std::string> dir;
    return dir;
}

fs::path Normal(const fs::path& p)
{
    std::error_code ec;
    fs::path n = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : n;
}

// Whether `path` lies in `folder` (both already normal).
bool Inside(const fs::path& path, const fs::path& folder)
{
    const fs::path rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

std::string FindAssetsDir()
{
    const std::vector<Resources::AssetsPlace> places = Resources::AssetsSearchPlaces();
    for (const Resources::AssetsPlace& place : places)
    {
        if (Resources::HoldsAssets(place.dir))
            return place.dir;
        // A folder named on purpose that holds nothing is worth a line: the next place may hide the mistake.
        if (!place.dir.empty() && &place == &places.front())
            Log::Warning("SNOW_ASSETS_DIR \"{0}\" holds no assets (no readable MapPattern folder)",
                         place.dir);
    }
    return {};
}

std::array<std::string, 32>& LayerNames()
{
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder)
{
    Templates()[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) { return FindTemplate(path) != nullptr; }

const TemplateBuilder* Resources::FindTemplate(std::string_view path)
{
    auto& t = Templates();
    auto it = t.find(path);
    return it == t.end() ? nullptr : &it->second;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    // Resource paths are our own names; anything that climbs out of the assets folder is refused.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
        return std::nullopt;
    const std::string dir = AssetsDir();
    if (dir.empty())
        return std::nullopt;
    const fs::path base = fs::path(dir) / std::string(path);
    for (const char* ext : {".json", ".txt", ".csv"})
    {
        fs::path file = base;
        file += ext;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return std::nullopt;
}

std::string Resources::AssetsDir()
{
    if (!AssetsFolder())
        AssetsFolder() = FindAssetsDir();
    return *AssetsFolder();
}

void Resources::SetAssetsDir(std::string dir)
{
    if (dir.empty())
        AssetsFolder().reset();
    else
        AssetsFolder() = std::move(dir);
}

std::vector<Resources::AssetsPlace> Resources::AssetsSearchPlaces()
{
    std::vector<AssetsPlace> places;
    const char* env = std::getenv("SNOW_ASSETS_DIR");
    places.push_back({"$SNOW_ASSETS_DIR", env ? env : ""});
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return places;
    places.push_back({"installed", Normal(exe.parent_path() / SNOW_INSTALLED_ASSETS_FROM_BIN).string()});
    // Only a program of this very build may fall back on its sources: an installed copy that did would
    // play whatever happens to lie at that path on the machine it was copied to.
    if (Inside(Normal(exe), Normal(SNOW_BUILD_DIR)))
        places.push_back({"source tree", SNOW_SOURCE_ASSETS_DIR});
    return places;
}

bool Resources::HoldsAssets(const std::string& dir)
{
    if (dir.empty())
        return false;
    const fs::path patterns = fs::path(dir) / "MapPattern";
    std::error_code ec;
    return fs::is_directory(patterns, ec) && ::access(patterns.c_str(), R_OK | X_OK) == 0;
}

int Layers::NameToLayer(std::string_view name)
{
    const auto& n = LayerNames();
    for (size_t i = 0; i < n.size(); ++i)
        if (!n[i].empty() && n[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer)
{
    if (layer < 0 || layer >= 32)
        return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name)
{
    if (layer < 0 || layer >= 32)
        return;
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names)
{
    unsigned mask = 0;
    for (std::string_view n : names)
    {
        const int l = NameToLayer(n);
        if (l >= 0)
            mask |= 1u << l;
    }
    return mask;
}

}  // namespace Snow
