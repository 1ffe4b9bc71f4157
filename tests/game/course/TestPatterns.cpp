#include "tests/game/course/TestPatterns.h"

#include "engine/scene/Resources.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace SnowTest
{

TempAssets::TempAssets() : m_previous(Snow::Resources::AssetsDir())
{
    // Made by mkdtemp, not named by the process id: under node every test program is process 42, and two
    // programs running at once must not share (and remove) each other's folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "snowcrowd-assets-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary assets folder under " +
                                 std::filesystem::temp_directory_path().string());
    m_dir = pattern;
    std::filesystem::create_directories(m_dir / "MapPattern");
    Snow::Resources::SetAssetsDir(m_dir.string());
}

TempAssets::~TempAssets()
{
    Snow::Resources::SetAssetsDir(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void TempAssets::WritePattern(int idx, std::string_view text) const
{
    std::ofstream out(m_dir / "MapPattern" / ("Pattern" + std::to_string(idx) + ".json"));
    out << text;
}

PatternEditorData Unit(std::string name, Snow::Vector3 pos, std::string packData, Snow::Vector3 rotation)
{
    PatternEditorData d;
    d.UnitName = std::move(name);
    d.Pos = pos;
    d.Rotation = rotation;
    d.PackData = std::move(packData);
    return d;
}

std::string TreeCourse(float length, int trees)
{
    std::vector<PatternEditorData> datas;
    for (int i = 0; i < trees; ++i)
        datas.push_back(Unit("TreeRoot", {i % 2 == 0 ? -3.5f : 3.5f, 0.0f, length * (i + 1) / (trees + 1)}));
    datas.push_back(Unit("EndPos", {0.0f, 0.0f, length}));
    return PatternEditorData::WriteList(datas);
}

}  // namespace SnowTest
