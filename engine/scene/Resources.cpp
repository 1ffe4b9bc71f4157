#include "engine/scene/Resources.h"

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
std::map<std::string, TemplateBuilder, std::less<>>& Templates()
{
    static std::map<std::string, TemplateBuilder, std::less<>> templates;
    return templates;
}

std::string& AssetsOverride()
{
    static std::string dir;
    return dir;
}

std::string FindAssetsDir()
{
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("SNOW_ASSETS_DIR"); env && *env)
        return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
    {
        for (fs::path p = exe.parent_path(); !p.empty(); p = p.parent_path())
        {
            if (fs::is_directory(p / "assets" / "MapPattern", ec))
                return (p / "assets").string();
            if (p == p.root_path())
                break;
        }
    }
    return "assets";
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
    namespace fs = std::filesystem;
    // Resource paths are our own names; anything that climbs out of the assets folder is refused.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
        return std::nullopt;
    const fs::path base = fs::path(AssetsDir()) / std::string(path);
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
    if (AssetsOverride().empty())
        AssetsOverride() = FindAssetsDir();
    return AssetsOverride();
}

void Resources::SetAssetsDir(std::string dir) { AssetsOverride() = std::move(dir); }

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
