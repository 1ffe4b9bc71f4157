#include "game/data/PlayerDataMgr.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "framework/utils/ShuffleUtility.h"
#include "game/base/GameEnums.h"
#include "game/data/ColorMgr.h"

#include <algorithm>
#include <climits>

using Snow::PlayerPrefs;

void PlayerDataMgr::Init()
{
    const ColorMgr* colors = ColorMgr::Instance();
    const int themes = colors ? static_cast<int>(colors->TreeColors.size()) : 0;
    for (int i = 0; i < themes; ++i) m_colorIdxs.push_back(i);

    // Unreadable course data is not worth a message: the level simply starts on a fresh course, and the
    // stored text is only replaced by the next save.
    const std::string stored = PlayerPrefs::GetString(PLAYER_MAP_DATA_KEY, "");
    if (!stored.empty())
    {
        if (std::optional<PlayerMapData> data = PlayerMapData::FromJson(stored))
        {
            m_playerLevelData = std::move(*data);
            return;
        }
    }
    m_playerLevelData = PlayerMapData{};
}

int PlayerDataMgr::MapLevel() const
{
    // A level of 0 or below would build no course at all, and one near INT_MAX would overflow the next.
    return std::clamp(PlayerPrefs::GetInt(PLAYER_MAP_LEVEL_KEY, 1), 1, kMaxMapLevel);
}

void PlayerDataMgr::SetMapLevel(int level)
{
    PlayerPrefs::SetInt(PLAYER_MAP_LEVEL_KEY, std::clamp(level, 1, kMaxMapLevel));
    PlayerPrefs::Save();
}

void PlayerDataMgr::AdvanceMapLevel()
{
    PlayerPrefs::AddInt(PLAYER_MAP_LEVEL_KEY, 1, 1, 1, kMaxMapLevel);
    PlayerPrefs::Save();
}

std::string PlayerDataMgr::Name() const
{
    return PlayerPrefs::GetString(PLAYER_NAME_KEY, "You");
}

void PlayerDataMgr::SetName(const std::string& name)
{
    PlayerPrefs::SetString(PLAYER_NAME_KEY, name);
    PlayerPrefs::Save();
    Quarn::Singleton<Quarn::Event::EventManager>::Instance()->SendEvent(
        EventId(EGameEventTypes::ON_PLAYER_NAME_CHANGE));
}

int PlayerDataMgr::Coin() const
{
    return std::max(PlayerPrefs::GetInt(PLAYER_COIN_KEY, 0), 0);
}

void PlayerDataMgr::SetCoin(int coin)
{
    PlayerPrefs::SetInt(PLAYER_COIN_KEY, coin);
    PlayerPrefs::Save();
}

void PlayerDataMgr::AddCoin(int amount)
{
    // Added by the store, not read here and written back: a second copy of the game banking at the same
    // time keeps its coins too. The bonus run banks every frame: committed, not checkpointed, which is as
    // safe against a kill (the journal is synced and replayed) and leaves the checkpoint to the level's end.
    PlayerPrefs::AddInt(PLAYER_COIN_KEY, amount, 0, 0, INT_MAX);
    PlayerPrefs::Commit();
}

int PlayerDataMgr::MaxScore() const
{
    return std::max(PlayerPrefs::GetInt(PLAYER_MAX_SCORE_KEY, 0), 0);
}

void PlayerDataMgr::SetMaxScore(int score)
{
    PlayerPrefs::SetInt(PLAYER_MAX_SCORE_KEY, score);
    PlayerPrefs::Save();
}

bool PlayerDataMgr::Mute() const
{
    return PlayerPrefs::GetInt(PLAYER_MUTE_KEY, 0) != 0;
}

void PlayerDataMgr::SetMute(bool mute)
{
    PlayerPrefs::SetInt(PLAYER_MUTE_KEY, mute ? 1 : 0);
    PlayerPrefs::Save();
}

void PlayerDataMgr::SaveMapData()
{
    PlayerPrefs::SetString(PLAYER_MAP_DATA_KEY, m_playerLevelData.ToJson());
    PlayerPrefs::Save();
}

void PlayerDataMgr::ResetMapData()
{
    m_playerLevelData.PatternIdxs.clear();
    SaveMapData();
}

void PlayerDataMgr::ChangeColor()
{
    if (m_colorIdxs.empty())
    {
        Snow::Log::Error("[PlayerDataMgr] - No colour theme to deal; the theme stays {0}.",
                         m_playerLevelData.ColorIdx);
        return;
    }
    ++m_currentColorIdx;
    const int size = static_cast<int>(m_colorIdxs.size());
    if (m_currentColorIdx >= size)
        Quarn::Utils::ShuffleUtility::Shuffle(m_colorIdxs);
    m_currentColorIdx %= size;
    m_playerLevelData.ColorIdx = m_colorIdxs[static_cast<size_t>(m_currentColorIdx)];
}
