#pragma once

#include <cstdint>

namespace Snow
{

/// The one seedable random source. Everything random in the game draws from it, so a seed replays a run.
class Random
{
public:
    /// Restarts the sequence. The same seed gives the same sequence on every run.
    static void Seed(std::uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float Value();
    /// Raw 32 random bits, for seeding other generators from this source.
    static std::uint32_t NextUInt();
    /// Makes the sequence part of the running session (see `SessionState`); at start-up.
    static void KeepPerSession();

private:
    static std::uint64_t Next();
    static inline std::uint64_t s_state = 0x853c49e6748fea9bULL;
};

}  // namespace Snow
