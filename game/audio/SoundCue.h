#pragma once

#include <cstdint>
#include <string_view>

/// The game's one-shot sounds, one per moment the player should hear.
enum class SoundCue : std::uint8_t
{
    /// A rescue skier joins; pitch climbs with a run of quick pickups.
    Pickup,
    /// A skier is knocked out by an obstacle or an animal.
    KnockOut,
    /// The crowd runs through a "+" or "x" gate (bright), or a "-" gate (low).
    GateGrow,
    GateShrink,
    /// A tree of the streak; pitch climbs with the streak.
    TreeTick,
    RampLaunch,
    RampLanding,
    /// The finish line, and the loss of the crowd.
    Fanfare,
    Fail,
    /// A skier runs into a bonus block; pitch climbs along the row.
    BonusHit,
    /// The finish screen's coin count moving on.
    CoinTick,
    /// A press on one of the game's buttons.
    Click,
    Count,
};

std::string_view ToString(SoundCue cue);
