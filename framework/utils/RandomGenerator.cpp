#include "framework/utils/RandomGenerator.h"

namespace Quarn::Utils
{

namespace
{
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void RandomGenerator::Seed(std::uint32_t seed)
{
    m_state = 0;
    NextUInt();
    m_state += seed;
    NextUInt();
}

std::uint32_t RandomGenerator::NextUInt()
{
    const std::uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Next(int maxExclusive)
{
    if (maxExclusive <= 1)
        return 0;
    // Lemire's multiply-and-reject: no modulo bias, one draw almost always.
    const auto range = static_cast<std::uint32_t>(maxExclusive);
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range)
    {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold)
        {
            product = static_cast<std::uint64_t>(NextUInt()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

}  // namespace Quarn::Utils
