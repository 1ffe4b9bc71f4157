#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// Kind of growth gate; stored by number in a gate's payload and sent with ON_PASS_GROWTH_PLATFORM.
enum class GrowthPlatformType : std::int32_t
{
    MULTIPLE = 0,
    ADD = 1,
    SUB = 2,
};

/// What one type of gate does and how it shows. The gate, its colours and sound, the bot, the pattern tool
/// and the layout scripts all read this row, so a new type is one enumerator and one row.
struct GateTypeInfo
{
    GrowthPlatformType type;
    /// The enumerator's name ("MULTIPLE").
    std::string_view name;
    /// Written before the gate's number on the gate and in the course layouts ("x2", "+5", "-3").
    char sign;
    /// Each skier through it uses up one of its number; at 0 it does nothing more.
    bool usesUp;
    /// Skiers added per skier through it, given the number on it; negative: the skier is taken away.
    int (*perSkier)(int num);

    /// Takes skiers away: the red panel, the shrinking sound, a cost to the bot.
    bool Shrinks() const { return perSkier(1) < 0; }
};

/// Every gate type, in the order of their stored numbers.
inline constexpr std::array<GateTypeInfo, 3> kGateTypes = {{
    {GrowthPlatformType::MULTIPLE, "MULTIPLE", 'x', false, [](int num) { return std::max(0, num - 1); }},
    {GrowthPlatformType::ADD, "ADD", '+', true, [](int) { return 1; }},
    {GrowthPlatformType::SUB, "SUB", '-', true, [](int) { return -1; }},
}};

constexpr bool GateTypesInOrder()
{
    for (std::size_t i = 0; i < kGateTypes.size(); ++i)
        if (kGateTypes[i].type != static_cast<GrowthPlatformType>(i))
            return false;
    return true;
}
static_assert(GateTypesInOrder(), "kGateTypes holds one row per GrowthPlatformType, by stored number");

/// The row of `type`, or null for a stored number that is no type (such a gate does nothing).
constexpr const GateTypeInfo* FindGateType(GrowthPlatformType type)
{
    for (const GateTypeInfo& info : kGateTypes)
        if (info.type == type)
            return &info;
    return nullptr;
}

/// The enumerator's name, or empty for a number that is no type.
constexpr std::string_view ToString(GrowthPlatformType v)
{
    const GateTypeInfo* info = FindGateType(v);
    return info ? info->name : std::string_view();
}
