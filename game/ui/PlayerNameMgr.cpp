#include "game/ui/PlayerNameMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/course/AtlasMgr.h"

#include <fmt/format.h>

#include <algorithm>

namespace
{
constexpr std::string_view kNameResource = "RandomName";
constexpr std::string_view kTrimmed = "\n \t\r";

std::string Trim(std::string_view s)
{
    const size_t first = s.find_first_not_of(kTrimmed);
    if (first == std::string_view::npos)
        return {};
    const size_t last = s.find_last_not_of(kTrimmed);
    return std::string(s.substr(first, last - first + 1));
}

const std::vector<std::string>& NoNames()
{
    static const std::vector<std::string> none;
    return none;
}
}  // namespace

PlayerNameMgr::PlayerNameMgr()
    : m_flags{"ame", "deu", "eng", "fra", "ita", "jpn", "pra", "rou", "swe", "tha", "twn"}
{
}

void PlayerNameMgr::Init()
{
    if (m_aiNames)
        return;
    const std::optional<std::string> text = Snow::Resources::LoadText(kNameResource);
    if (!text)
    {
        Snow::Log::Error("[PlayerNameMgr] - The text resource \"{0}\" is missing; rivals get no names.",
                         kNameResource);
        return;
    }
    std::vector<std::string> names;
    size_t begin = 0;
    while (true)
    {
        const size_t comma = text->find(',', begin);
        names.push_back(text->substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    m_aiNames = std::move(names);
}

std::vector<std::optional<std::string>> PlayerNameMgr::PickRandomNames(int p_num) const
{
    if (p_num <= 0)
        return {};
    std::vector<std::optional<std::string>> picked(static_cast<size_t>(p_num));
    if (!m_aiNames || m_aiNames->empty())
        return picked;
    const int count = static_cast<int>(m_aiNames->size());
    for (std::optional<std::string>& name : picked)
        name = Trim((*m_aiNames)[static_cast<size_t>(Snow::Random::Range(0, count))]);
    return picked;
}

std::vector<std::string> PlayerNameMgr::PickRivalNames(int p_num, std::string_view playerName) const
{
    std::vector<std::string> left;
    for (const std::string& raw : Names())
    {
        std::string name = Trim(raw);
        if (!name.empty() && name != playerName && std::find(left.begin(), left.end(), name) == left.end())
            left.push_back(std::move(name));
    }
    std::vector<std::string> picked;
    int standIn = 0;
    for (int i = 0; i < p_num; ++i)
    {
        if (!left.empty())
        {
            const size_t k = static_cast<size_t>(Snow::Random::Range(0, static_cast<int>(left.size())));
            picked.push_back(std::move(left[k]));
            left[k] = std::move(left.back());
            left.pop_back();
            continue;
        }
        std::string name;
        do name = fmt::format("Rival {0}", ++standIn);
        while (name == playerName || std::find(picked.begin(), picked.end(), name) != picked.end());
        picked.push_back(std::move(name));
    }
    return picked;
}

Snow::SpritePtr PlayerNameMgr::PickRandomFlag() const
{
    const std::string& code =
        m_flags[static_cast<size_t>(Snow::Random::Range(0, static_cast<int>(m_flags.size())))];
    AtlasMgr* atlases = AtlasMgr::Instance();
    if (!atlases || !atlases->FlagAtlas)
        return nullptr;
    return atlases->FlagAtlas->GetSprite(fmt::format("flag_{0}", code));
}

const std::vector<std::string>& PlayerNameMgr::Names() const
{
    return m_aiNames ? *m_aiNames : NoNames();
}
