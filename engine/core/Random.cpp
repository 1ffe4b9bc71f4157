#include "engine/core/Random.h"

#include "engine/core/SessionState.h"

namespace Snow
{

namespace
{
[[maybe_unused]] const bool kKeptPerSession = (Random::KeepPerSession(), true);
}  // namespace

void Random::KeepPerSession() { SessionState::Keep(s_state); }

// splitmix64: tiny, fast, and its output does not depend on the standard library's distributions,
// so a seed replays the same run on every toolchain.
std::uint64_t Random::Next()
{
    std::uint64_t z = (s_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void Random::Seed(std::uint64_t seed) { s_state = seed * 0x2545F4914F6CDD1DULL + 0x853c49e6748fea9bULL; }

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(Next() >> 32); }

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 bits onto the span without the bias of a modulo.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value()
{
    // 24 bits over 2^24 - 1 so that both ends are reachable.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Snow
