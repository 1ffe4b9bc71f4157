#include "framework/utils/ShuffleUtility.h"

#include "engine/core/Random.h"
#include "engine/core/SessionState.h"

#include <chrono>

namespace Quarn::Utils
{

RandomGenerator& ShuffleUtility::Shared()
{
    static RandomGenerator rng(
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count()));
    [[maybe_unused]] static const bool kept = (Snow::SessionState::Keep(rng), true);
    return rng;
}

void ShuffleUtility::Seed(std::uint32_t seed)
{
    Shared().Seed(seed);
}

void ShuffleUtility::SeedFromEngineRandom()
{
    Seed(Snow::Random::NextUInt());
}

}  // namespace Quarn::Utils
