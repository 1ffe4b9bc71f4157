#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace SnowTest
{

/// A private assets folder for the life of the object, read by the resource store in place of the real
/// one; the folder it read before comes back afterwards. Saved patterns land here too, never in the
/// committed assets.
class ToolAssets
{
public:
    ToolAssets();
    ~ToolAssets();
    ToolAssets(const ToolAssets&) = delete;
    ToolAssets& operator=(const ToolAssets&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    /// The assets folder in use before this one (the committed assets in a test run).
    const std::string& Previous() const { return m_previous; }
    /// Writes "MapPattern/Pattern{idx}.json".
    void WritePattern(int idx, std::string_view text) const;
    /// The text of "MapPattern/Pattern{idx}.json" here, empty when missing.
    std::string ReadPattern(int idx) const;

private:
    std::filesystem::path m_dir;
    std::string m_previous;
};

/// The whole text of a file, empty when missing.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace SnowTest
