#include "game/data/PlayerMapData.h"

#include "game/base/PayloadJson.h"

#include <limits>

namespace
{
bool ReadInt(const PayloadJsonValue& j, int& out)
{
    if (!j.is_number_integer())
        return false;
    const std::int64_t v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::string PlayerMapData::ToJson() const
{
    PayloadJsonValue j = PayloadJsonValue::object();
    j["PatternIdxs"] = PatternIdxs;
    j["ColorIdx"] = ColorIdx;
    return j.dump();
}

std::optional<PlayerMapData> PlayerMapData::FromJson(std::string_view text)
{
    PayloadJsonValue j;
    try
    {
        j = PayloadJsonValue::parse(text);
    }
    catch (const PayloadJsonValue::exception&)
    {
        return std::nullopt;
    }
    if (!j.is_object())
        return std::nullopt;

    PlayerMapData data;
    if (auto it = j.find("PatternIdxs"); it != j.end() && !it->is_null())
    {
        if (!it->is_array())
            return std::nullopt;
        for (const PayloadJsonValue& e : *it)
        {
            int idx = 0;
            if (!ReadInt(e, idx))
                return std::nullopt;
            data.PatternIdxs.push_back(idx);
        }
    }
    if (auto it = j.find("ColorIdx"); it != j.end() && !it->is_null())
    {
        if (!ReadInt(*it, data.ColorIdx))
            return std::nullopt;
    }
    return data;
}
