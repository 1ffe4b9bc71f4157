#include "game/base/GameEnums.h"

#include <array>

namespace
{
template <size_t N>
std::string_view Name(const std::array<std::string_view, N>& names, std::int32_t v)
{
    return v >= 0 && static_cast<size_t>(v) < N ? names[static_cast<size_t>(v)] : std::string_view{};
}
}  // namespace

std::string_view ToString(GameState v)
{
    static constexpr std::array<std::string_view, 5> n{"Init", "Play", "Finish", "Failed", "BonusFinish"};
    return Name(n, static_cast<std::int32_t>(v));
}

std::string_view ToString(EGameEventTypes v)
{
    static constexpr std::array<std::string_view, 15> n{
        "ON_PLAYER_NAME_CHANGE", "ON_CLICK_RUNNER_END_UI_CONTINUE", "ON_CLICK_RUNNER_START_UI_START",
        "ON_TRIGGER_TREE",       "ON_AVATAR_LEAVE_TEAM",            "ON_RESCUE_AVATAR",
        "ON_AVATAR_KNOCK_OUT",   "ON_PASS_GROWTH_PLATFORM",         "ON_SLOPE_JUMP",
        "ON_SLOPE_LANDING",      "ON_FINISH_LINE",                  "ON_LEVEL_FAILED",
        "ON_HIT_FINAL_REWARD",   "ON_COIN_COUNT",                   "ON_CLICK_BUTTON"};
    return Name(n, static_cast<std::int32_t>(v));
}

std::string_view ToString(PlayerAnim v)
{
    static constexpr std::array<std::string_view, 3> n{"Idle", "Ski", "Win"};
    return Name(n, static_cast<std::int32_t>(v));
}

std::string_view ToString(AvatarType v)
{
    static constexpr std::array<std::string_view, 2> n{"Rescue", "Ski"};
    return Name(n, static_cast<std::int32_t>(v));
}

std::string_view ToString(AnimalState v)
{
    static constexpr std::array<std::string_view, 3> n{"Idle", "Walk", "Chase"};
    return Name(n, static_cast<std::int32_t>(v));
}

std::string_view ToString(AnimalAnimState v)
{
    static constexpr std::array<std::string_view, 4> n{"Idle", "Walk", "Run", "Hit"};
    return Name(n, static_cast<std::int32_t>(v));
}
