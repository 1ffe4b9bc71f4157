#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace SnowTest
{

/// A fresh home folder for one test: HOME points at an empty temporary folder, the XDG user-directory
/// variables are cleared, and everything is put back (and the folder removed) when it ends.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    /// Makes `relative` (and its parents) under the home folder; returns its full path.
    std::filesystem::path MakeFolder(const std::string& relative) const;
    /// Sets an environment variable until the end of the test.
    void SetEnv(const std::string& name, const std::string& value);
    /// Writes ~/.config/user-dirs.dirs with `text`.
    void WriteUserDirs(const std::string& text) const;

private:
    struct Saved
    {
        std::string name;
        std::optional<std::string> value;
    };
    void Save(const std::string& name);

    std::filesystem::path m_path;
    std::vector<Saved> m_saved;
};

}  // namespace SnowTest
