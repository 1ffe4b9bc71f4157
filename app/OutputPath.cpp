#include "app/OutputPath.h"

#include "engine/store/DataDirLock.h"
#include "engine/store/PlayerPrefs.h"

#include <fmt/format.h>

#include <system_error>

namespace fs = std::filesystem;

namespace
{
// The same place however it is written: relative, through linked folders, or not made yet.
fs::path Canonical(const fs::path& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path canonical = fs::weakly_canonical(ec ? path : absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}
}  // namespace

fs::path ResolveLinks(fs::path path)
{
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops)
    {
        fs::path next = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

std::string NotAFile(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    switch (st.type())
    {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return {};
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return ec ? ec.message() : "not a plain file";
    }
}

std::string OntoTheSave(const fs::path& file, const std::vector<fs::path>& dataDirs)
{
    const fs::path target = Canonical(ResolveLinks(file));
    const std::string save = Snow::PlayerPrefs::FileName;
    for (const fs::path& dir : dataDirs)
    {
        const fs::path folder = Canonical(dir);
        for (const std::string& name : {save, save + "-wal", save + "-shm", save + "-journal",
                                        std::string(Snow::DataDirLock::FileName)})
        {
            const fs::path kept = folder / name;
            std::error_code ec;
            // A second name of the same file (a hard link) is the same file too.
            if (target != kept && !fs::equivalent(target, kept, ec))
                continue;
            const char* what = name == save                          ? "save"
                               : name == Snow::DataDirLock::FileName ? "data folder's lock"
                                                                      : "save's journal";
            return fmt::format("\"{0}\" is the player's {1} in \"{2}\"", file.string(), what, folder.string());
        }
    }
    return {};
}
