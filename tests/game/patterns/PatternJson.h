#pragma once

#include "tests/game/patterns/PatternRules.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

/// JSON helpers shared by the pattern checks.
namespace PatternRules::Detail
{

// The game reads and writes patterns with 32-bit floats and members kept in order; so do we, so that a
// number or a member order the game would write differently shows up as a difference in the text.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

constexpr float kEps = 1e-4f;
constexpr int kSubType = 2;

/// A number for messages, to two decimals at most.
inline std::string Num(float v)
{
    std::ostringstream out;
    out << std::round(v * 100.0f) / 100.0f;
    return out.str();
}

/// Whether `value` is an object with exactly these members, in this order.
inline bool HasMembers(const Json& value, std::initializer_list<const char*> names)
{
    if (!value.is_object() || value.size() != names.size())
        return false;
    auto it = value.begin();
    for (const char* name : names)
    {
        if (it.key() != name)
            return false;
        ++it;
    }
    return true;
}

/// Vector members are floats, which the game always writes with a decimal point or an exponent.
inline bool IsVector(const Json& value)
{
    return HasMembers(value, {"x", "y", "z"}) && value["x"].is_number_float() &&
           value["y"].is_number_float() && value["z"].is_number_float();
}

/// The payload parsed, or none when it is not JSON.
inline std::optional<Json> ParsePayload(const std::string& text)
{
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

/// One axis of a scale payload; 1 when the payload is not a vector.
inline float Scale(const Unit& unit, char axis)
{
    auto value = ParsePayload(unit.packData);
    if (!value || !IsVector(*value))
        return 1.0f;
    return (*value)[std::string(1, axis)].get<float>();
}

/// Type and number of a gate payload, or none when it is not of that form.
inline std::optional<std::pair<int, int>> GateSettings(const Unit& gate)
{
    auto value = ParsePayload(gate.packData);
    if (!value || !HasMembers(*value, {"Type", "Num"}) || !(*value)["Type"].is_number_integer() ||
        !(*value)["Num"].is_number_integer())
        return std::nullopt;
    return std::make_pair((*value)["Type"].get<int>(), (*value)["Num"].get<int>());
}

inline bool IsSubGate(const Unit& unit)
{
    auto settings = GateSettings(unit);
    return unit.name == "GrowthPlatform" && settings && settings->first == kSubType;
}

}  // namespace PatternRules::Detail
