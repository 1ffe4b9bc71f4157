#pragma once

#include "framework/utils/RandomGenerator.h"
#include "framework/utils/ThreadSafeRandom.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quarn::Utils
{

/// In-place Fisher–Yates shuffles of any indexable list (`size()` and `operator[]`).
class ShuffleUtility
{
public:
    /// Shuffles `list` with the shared generator: n - 1 draws for n elements. Main thread only.
    template <typename List>
    static void Shuffle(List& list)
    {
        Shuffle(list, Shared());
    }
    /// Shuffles `list` with the calling thread's own generator; safe on any number of threads at once.
    template <typename List>
    static void ThreadSafeShuffle(List& list)
    {
        Shuffle(list, ThreadSafeRandom::ThisThreadsRandom());
    }
    /// Shuffles `list` drawing from `rng`, anything with `int Next(int maxExclusive)`.
    template <typename List, typename Generator>
    static void Shuffle(List& list, Generator& rng)
    {
        auto n = static_cast<int>(list.size());
        while (n > 1)
        {
            const int k = rng.Next(n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    /// The generator every `Shuffle` shares; made with a time-based seed on first use.
    static RandomGenerator& Shared();
    /// Restarts the shared generator, so that shuffles after this replay.
    static void Seed(std::uint32_t seed);
    /// Seeds the shared generator from the engine's random source, so a run seeded there replays here too.
    static void SeedFromEngineRandom();
};

}  // namespace Quarn::Utils
