#include "tools/devtools/SystemFolders.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace
{
struct FolderNames
{
    /// Name in the XDG rules ("PICTURES" for $XDG_PICTURES_DIR).
    std::string_view xdg;
    /// Folder under home when nothing is configured.
    std::string_view fallback;
};

std::optional<FolderNames> NamesOf(SpecialFolder folder)
{
    switch (folder)
    {
        case SpecialFolder::Desktop:
            return FolderNames{"DESKTOP", "Desktop"};
        case SpecialFolder::MyDocuments:
            return FolderNames{"DOCUMENTS", "Documents"};
        case SpecialFolder::MyPictures:
            return FolderNames{"PICTURES", "Pictures"};
        case SpecialFolder::UserProfile:
            return std::nullopt;
    }
    return std::nullopt;
}

bool IsFolder(const std::filesystem::path& p)
{
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

// The user-dirs rules allow an absolute path or one starting with $HOME; anything else is ignored.
std::optional<std::filesystem::path> ExpandHome(std::string_view value, const std::filesystem::path& home)
{
    constexpr std::string_view kHome = "$HOME";
    if (value.starts_with(kHome))
    {
        std::string_view rest = value.substr(kHome.size());
        if (!rest.empty() && rest.front() != '/')
            return std::nullopt;
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        return rest.empty() ? home : home / std::filesystem::path(rest);
    }
    if (!value.empty() && value.front() == '/')
        return std::filesystem::path(value);
    return std::nullopt;
}

// Reads XDG_<NAME>_DIR="..." from user-dirs.dirs, as xdg-user-dir does.
std::optional<std::filesystem::path> FromUserDirsFile(std::string_view xdgName,
                                                      const std::filesystem::path& home)
{
    std::filesystem::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c && std::filesystem::path(c).is_absolute())
        config = c;
    else
        config = home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    if (!in)
        return std::nullopt;
    const std::string key = "XDG_" + std::string(xdgName) + "_DIR=";
    std::optional<std::filesystem::path> found;
    std::string line;
    while (std::getline(in, line))
    {
        std::string_view l = line;
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        if (!l.starts_with(key))
            continue;
        l.remove_prefix(key.size());
        while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.remove_suffix(1);
        if (l.size() >= 2 && l.front() == '"' && l.back() == '"')
            l = l.substr(1, l.size() - 2);
        // The shell that reads this file keeps the last assignment.
        if (auto p = ExpandHome(l, home))
            found = p;
    }
    return found;
}
}  // namespace

std::filesystem::path SystemFolders::Home()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
    {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home)
        return std::filesystem::path(home);
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::filesystem::path SystemFolders::GetFolderPath(SpecialFolder folder)
{
    const std::filesystem::path home = Home();
    const std::optional<FolderNames> names = NamesOf(folder);
    if (!names)
    {
        if (folder != SpecialFolder::UserProfile)
            Snow::Log::Warning("[SystemFolders] - No folder {0} on this platform; using the home folder",
                               static_cast<int>(folder));
        return home;
    }
    const std::string variable = "XDG_" + std::string(names->xdg) + "_DIR";
    if (const char* v = std::getenv(variable.c_str()); v && *v)
        if (auto p = ExpandHome(v, home); p && IsFolder(*p))
            return *p;
    if (auto p = FromUserDirsFile(names->xdg, home); p && IsFolder(*p))
        return *p;
    if (const std::filesystem::path usual = home / names->fallback; IsFolder(usual))
        return usual;
    return home;
}
