#include "game/audio/SoundCue.h"

#include <array>

std::string_view ToString(SoundCue cue)
{
    static constexpr std::array<std::string_view, static_cast<size_t>(SoundCue::Count)> n{
        "Pickup", "KnockOut", "GateGrow", "GateShrink", "TreeTick", "RampLaunch",
        "RampLanding", "Fanfare", "Fail", "BonusHit", "CoinTick", "Click"};
    const size_t i = static_cast<size_t>(cue);
    return i < n.size() ? n[i] : std::string_view{};
}
