#include "tests/tools/patterneditor/ToolAssets.h"

#include "engine/scene/Resources.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace SnowTest
{

ToolAssets::ToolAssets() : m_previous(Snow::Resources::AssetsDir())
{
    static std::atomic<int> counter{0};
    m_dir = std::filesystem::temp_directory_path() /
            ("snowcrowd-tools-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_dir / "MapPattern");
    Snow::Resources::SetAssetsDir(m_dir.string());
}

ToolAssets::~ToolAssets()
{
    Snow::Resources::SetAssetsDir(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void ToolAssets::WritePattern(int idx, std::string_view text) const
{
    std::ofstream out(m_dir / "MapPattern" / ("Pattern" + std::to_string(idx) + ".json"), std::ios::binary);
    out << text;
}

std::string ToolAssets::ReadPattern(int idx) const
{
    return ReadFile(m_dir / "MapPattern" / ("Pattern" + std::to_string(idx) + ".json"));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace SnowTest
