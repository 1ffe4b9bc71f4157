#include "game/ui/PlayerRankUnitData.h"

#include <nlohmann/json.hpp>

std::string PlayerRankUnitData::ToString() const
{
    nlohmann::ordered_json j;
    j["Rank"] = Rank;
    j["Name"] = Name;
    j["IsLocalPlayer"] = IsLocalPlayer;
    return j.dump();
}
