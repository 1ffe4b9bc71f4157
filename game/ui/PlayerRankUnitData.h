#pragma once

#include <string>

/// One racer of a ranking: place, name and whether it is the player's own row.
struct PlayerRankUnitData
{
    /// Place, 1 for the winner.
    int Rank = 0;
    std::string Name;
    /// True for the player's own row.
    bool IsLocalPlayer = false;

    /// The record as JSON: {"Rank":1,"Name":"Mika","IsLocalPlayer":false}.
    std::string ToString() const;
};
