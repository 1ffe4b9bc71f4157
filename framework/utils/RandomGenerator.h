#pragma once

#include <cstdint>

namespace Quarn::Utils
{

/// A small seedable pseudo-random generator (PCG32) with unbiased integer draws. Not shared between
/// threads: give each thread its own.
class RandomGenerator
{
public:
    explicit RandomGenerator(std::uint32_t seed) { Seed(seed); }

    /// Restarts the sequence; one seed gives one sequence on every platform.
    void Seed(std::uint32_t seed);
    /// Uniform in [0, maxExclusive); 0 when maxExclusive is 1 or less.
    int Next(int maxExclusive);
    /// Raw 32 random bits.
    std::uint32_t NextUInt();

private:
    std::uint64_t m_state = 0;
};

}  // namespace Quarn::Utils
