#pragma once

#include "engine/scene/Component.h"
#include "game/data/PlayerMapData.h"

#include <string>
#include <vector>

/// Everything the game remembers between runs: level reached, display name, coins, best score and the
/// course record of the current level. Simple values live in the preference store key by key; the course
/// record is kept in memory and stored as JSON text. Reach it through `Quarn::Singleton<PlayerDataMgr>`.
/// Every setter and every save flushes the store at once.
class PlayerDataMgr : public Snow::Component
{
public:
    /// Appends one deck entry per tree colour of the scene's colour manager and loads the course record
    /// (a fresh one when the stored text is empty or unreadable). Run once before the other members.
    void Init();

    /// Highest level a save can hold; stored levels outside 1..this are read as the nearest of the two.
    static constexpr int kMaxMapLevel = 1'000'000;

    /// The level the player is on (the next to play); 1 for a new player. [Limits: 1..kMaxMapLevel]
    int MapLevel() const;
    /// Stores `level`, held within 1..kMaxMapLevel.
    void SetMapLevel(int level);
    /// Raises the stored level by one (held at kMaxMapLevel), adding to what the store holds.
    void AdvanceMapLevel();
    /// Display name; "You" for a new player. Setting it sends ON_PLAYER_NAME_CHANGE.
    std::string Name() const;
    void SetName(const std::string& name);
    /// Coin balance; 0 for a new player; a negative stored balance reads as 0.
    int Coin() const;
    void SetCoin(int coin);
    /// Adds `amount` to the stored balance, held within 0..INT_MAX rather than wrapping, and saves it.
    void AddCoin(int amount);
    /// Best score; 0 for a new player; a negative stored score reads as 0.
    int MaxScore() const;
    void SetMaxScore(int score);
    /// Whether the player silenced the game's sound; false for a new player. Stored as 0 or 1.
    bool Mute() const;
    void SetMute(bool mute);

    /// The shared course record in memory; every reader sees and changes the same one.
    PlayerMapData& GetMapData() { return m_playerLevelData; }
    /// Writes the course record under "PLAYER_MAP_DATA_KEY" and flushes.
    void SaveMapData();
    /// Empties the pattern list, then saves.
    void ResetMapData();
    /// Deals the next colour theme index into the record's ColorIdx (memory only; the next save stores it).
    void ChangeColor();

    /// The deck of colour theme indices, in dealing order (for tools and tests).
    const std::vector<int>& ColorDeck() const { return m_colorIdxs; }

    /// The keys of the saved data (a replay carries their values as its starting point).
    static constexpr const char* PLAYER_MAP_LEVEL_KEY = "PLAYER_MAP_LEVEL_KEY";
    static constexpr const char* PLAYER_NAME_KEY = "PLAYER_NAME_KEY";
    static constexpr const char* PLAYER_COIN_KEY = "PLAYER_COIN_KEY";
    static constexpr const char* PLAYER_MAX_SCORE_KEY = "PLAYER_MAX_SCORE_KEY";
    static constexpr const char* PLAYER_MAP_DATA_KEY = "PLAYER_MAP_DATA_KEY";
    static constexpr const char* PLAYER_MUTE_KEY = "PLAYER_MUTE_KEY";

private:

    PlayerMapData m_playerLevelData;
    std::vector<int> m_colorIdxs;
    int m_currentColorIdx = 0;
};
