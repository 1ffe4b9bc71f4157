#pragma once

#include <cstdint>
#include <string_view>

// The values are fixed: they travel through the event bus, the stored patterns and the saved data.

/// State of a level, driven by the game manager.
enum class GameState : std::int32_t
{
    Init = 0,
    Play = 1,
    Finish = 2,
    Failed = 3,
    BonusFinish = 4,
};

/// Event ids of the event bus.
enum class EGameEventTypes : std::int32_t
{
    ON_PLAYER_NAME_CHANGE = 0,
    ON_CLICK_RUNNER_END_UI_CONTINUE = 1,
    ON_CLICK_RUNNER_START_UI_START = 2,
    ON_TRIGGER_TREE = 3,
    ON_AVATAR_LEAVE_TEAM = 4,
    // Moments the player should hear; nothing of the level's rules listens to them.
    /// A crowd avatar picked up a rescue skier (data: the `Avatar*` that joined).
    ON_RESCUE_AVATAR = 5,
    /// An obstacle or an animal knocked a crowd avatar out (data: the `Avatar*`).
    ON_AVATAR_KNOCK_OUT = 6,
    /// A crowd avatar ran into a growth gate (data: its `GrowthPlatformType`, game/course/GateTypes.h).
    ON_PASS_GROWTH_PLATFORM = 7,
    /// A crowd avatar took off from a ramp, and landed again (data: the `Avatar*`).
    ON_SLOPE_JUMP = 8,
    ON_SLOPE_LANDING = 9,
    /// The crowd crossed the finish line; the level was lost.
    ON_FINISH_LINE = 10,
    ON_LEVEL_FAILED = 11,
    /// A crowd avatar ran into a bonus block (data: the block's value, int).
    ON_HIT_FINAL_REWARD = 12,
    /// The finish screen's coin count moved on (data: the value shown, int).
    ON_COIN_COUNT = 13,
    /// The player pressed one of the game's buttons.
    ON_CLICK_BUTTON = 14,
};

/// Avatar animation states, played by member name.
enum class PlayerAnim : std::int32_t
{
    Idle = 0,
    Ski = 1,
    Win = 2,
};

/// The two roles of an avatar; the role itself is carried by tag and physics layer.
enum class AvatarType : std::int32_t
{
    Rescue = 0,
    Ski = 1,
};

/// Behaviour state of an animal.
enum class AnimalState : std::int32_t
{
    Idle = 0,
    Walk = 1,
    Chase = 2,
};

/// Animal animation states, played by member name.
enum class AnimalAnimState : std::int32_t
{
    Idle = 0,
    Walk = 1,
    Run = 2,
    Hit = 3,
};

/// Event id of the bus for an event type.
constexpr int EventId(EGameEventTypes e)
{
    return static_cast<int>(e);
}

/// Member names as text: animation players play states by these names.
std::string_view ToString(GameState v);
std::string_view ToString(EGameEventTypes v);
std::string_view ToString(PlayerAnim v);
std::string_view ToString(AvatarType v);
std::string_view ToString(AnimalState v);
std::string_view ToString(AnimalAnimState v);
