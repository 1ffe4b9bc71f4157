#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>

namespace Snow
{

/// White noise in -1..1 for sounds (xorshift32). Sounds draw from generators of their own, so they never
/// shift the game's seeded sequence.
struct NoiseSource
{
    std::uint32_t state;
    /// `ifZero` stands in for a zero seed, which would give silence.
    NoiseSource(std::uint32_t seed, std::uint32_t ifZero) : state(seed ? seed : ifZero) {}
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

/// One-pole filter coefficient for a cut-off frequency; 1 (nothing filtered) at or below 0 Hz.
/// [Units: hz and rate in hertz]
inline float OnePole(float hz, float rate)
{
    if (hz <= 0.0f)
        return 1.0f;
    return 1.0f - std::exp(-2.0f * Mathf::Pi * hz / rate);
}

}  // namespace Snow
