#pragma once

#include "engine/core/Math.h"
#include "game/course/PatternEditorData.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace SnowTest
{

/// A private assets folder for the life of the object: the resource store reads text resources from it,
/// and the folder it read before comes back afterwards.
class TempAssets
{
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes "MapPattern/Pattern{idx}.json".
    void WritePattern(int idx, std::string_view text) const;
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    std::string m_previous;
};

/// One pattern element.
PatternEditorData Unit(std::string name, Snow::Vector3 pos, std::string packData = {},
                       Snow::Vector3 rotation = Snow::Vector3(0.0f));

/// A pattern of `trees` trees spread along its length, ending in an "EndPos" at local z `length`.
std::string TreeCourse(float length, int trees = 2);

}  // namespace SnowTest
