#include "framework/utils/ThreadSafeRandom.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace Quarn::Utils
{

std::uint32_t ThreadSafeRandom::ThreadNumber()
{
    static std::atomic<std::uint32_t> next{1};
    thread_local const std::uint32_t number = next.fetch_add(1);
    return number;
}

RandomGenerator& ThreadSafeRandom::ThisThreadsRandom()
{
    thread_local std::optional<RandomGenerator> local;
    if (!local)
    {
        const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
        const std::uint32_t seed = static_cast<std::uint32_t>(ticks) * 31u + ThreadNumber();
        local.emplace(seed);
    }
    return *local;
}

}  // namespace Quarn::Utils
