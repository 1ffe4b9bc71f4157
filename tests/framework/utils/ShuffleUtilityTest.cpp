#include "framework/utils/ShuffleUtility.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <thread>
#include <vector>

using namespace Quarn::Utils;

namespace
{
// Counts draws and always picks 0, so the result is predictable too.
struct CountingGenerator
{
    int draws = 0;
    // The bounds in call order, which show the direction the shuffle walks in.
    std::vector<int> bounds;
    int Next(int maxExclusive)
    {
        ++draws;
        bounds.push_back(maxExclusive);
        return 0;
    }
};

std::vector<int> Iota(int n)
{
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}
}  // namespace

TEST(ShuffleUtility, AListOfNTakesNMinusOneDrawsFromTheBack)
{
    for (int n : {0, 1, 2, 5, 64})
    {
        CountingGenerator rng;
        std::vector<int> list = Iota(n);
        ShuffleUtility::Shuffle(list, rng);
        // Lists of 0 and 1 elements draw nothing. Five elements take four draws, the first bounded
        // by 5 and the last by 2.
        EXPECT_EQ(rng.draws, std::max(n - 1, 0)) << n;
        if (n > 1)
        {
            EXPECT_EQ(rng.bounds.front(), n);
            EXPECT_EQ(rng.bounds.back(), 2);
        }
    }
    // Always drawing 0 moves every element one place to the right, the last one to the front.
    CountingGenerator rng;
    // Traced from the back with index 0 drawn each time: 0123 becomes 3120, then 2130, then 1230.
    std::array<int, 4> a{0, 1, 2, 3};
    ShuffleUtility::Shuffle(a, rng);
    EXPECT_EQ(a, (std::array<int, 4>{1, 2, 3, 0}));
}

TEST(ShuffleUtility, KeepsTheElementsAndSwapsTwoHalfTheTime)
{
    ShuffleUtility::Seed(2024);
    int swapped = 0;
    for (int i = 0; i < 10000; ++i)
    {
        std::vector<int> two{0, 1};
        ShuffleUtility::Shuffle(two);
        swapped += two[0] == 1;
    }
    // A fair coin gives 5000 with a standard deviation of 50, so 300 is six deviations.
    EXPECT_NEAR(swapped, 5000, 300);

    std::vector<int> list = Iota(50);
    ShuffleUtility::Shuffle(list);
    // Sorting below must restore the full sequence, which shows that no element was lost or
    // doubled.
    EXPECT_NE(list, Iota(50));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, Iota(50));
}

TEST(ShuffleUtility, ASeededRunReplays)
{
    // Starts from a fresh list each time, so two results can differ only through the generator's
    // state.
    const auto run = []
    {
        std::vector<int> list = Iota(20);
        ShuffleUtility::Shuffle(list);
        return list;
    };
    ShuffleUtility::Seed(7);
    const std::vector<int> first = run();
    ShuffleUtility::Seed(7);
    EXPECT_EQ(run(), first);

    Snow::Random::Seed(99);
    ShuffleUtility::SeedFromEngineRandom();
    const std::vector<int> fromEngine = run();
    // The engine's generator is seeded again as well, so that SeedFromEngineRandom takes the same
    // seed from it as before.
    Snow::Random::Seed(99);
    ShuffleUtility::SeedFromEngineRandom();
    EXPECT_EQ(run(), fromEngine);
}

TEST(ShuffleUtility, ThreadSafeShuffleUsesOneGeneratorPerThread)
{
    constexpr int kThreads = 4;
    std::vector<std::vector<int>> lists(kThreads, Iota(200));
    // Both vectors have their full size before the threads start, and each thread touches only its
    // own slot, so no lock is needed.
    std::vector<const RandomGenerator*> generators(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                generators[static_cast<size_t>(t)] = &ThreadSafeRandom::ThisThreadsRandom();
                for (int i = 0; i < 100; ++i)
                    ShuffleUtility::ThreadSafeShuffle(lists[static_cast<size_t>(t)]);
            });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t)
    {
        std::vector<int> sorted = lists[static_cast<size_t>(t)];
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(200));
        for (int u = 0; u < t; ++u)
            EXPECT_NE(generators[static_cast<size_t>(t)], generators[static_cast<size_t>(u)]);
    }
    EXPECT_EQ(&ThreadSafeRandom::ThisThreadsRandom(), &ThreadSafeRandom::ThisThreadsRandom());
}

TEST(RandomGenerator, DrawsStayInRangeAndReachEveryValue)
{
    RandomGenerator rng(1);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i)
    {
        const int k = rng.Next(7);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 7);
        ++seen[static_cast<size_t>(k)];
    }
    // 7000 draws over 7 values give 1000 each; the tolerance is about five standard deviations.
    for (int count : seen) EXPECT_NEAR(count, 1000, 150);
    // A bound of 1 leaves only 0, and zero or negative bounds give 0 as well.
    EXPECT_EQ(rng.Next(1), 0);
    EXPECT_EQ(rng.Next(0), 0);
    EXPECT_EQ(rng.Next(-5), 0);
}
