#include "tests/tools/devtools/TempHome.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace SnowTest
{

namespace
{
constexpr const char* kVariables[] = {
    "HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME"};
}

TempHome::TempHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "devtools-home-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern;
    for (const char* v : kVariables)
    {
        Save(v);
        unsetenv(v);
    }
    setenv("HOME", m_path.c_str(), 1);
}

TempHome::~TempHome()
{
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
    {
        if (it->value)
            setenv(it->name.c_str(), it->value->c_str(), 1);
        else
            unsetenv(it->name.c_str());
    }
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

void TempHome::Save(const std::string& name)
{
    const char* v = std::getenv(name.c_str());
    m_saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
}

std::filesystem::path TempHome::MakeFolder(const std::string& relative) const
{
    const std::filesystem::path p = m_path / relative;
    std::filesystem::create_directories(p);
    return p;
}

void TempHome::SetEnv(const std::string& name, const std::string& value)
{
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void TempHome::WriteUserDirs(const std::string& text) const
{
    std::filesystem::create_directories(m_path / ".config");
    std::ofstream(m_path / ".config" / "user-dirs.dirs") << text;
}

}  // namespace SnowTest
