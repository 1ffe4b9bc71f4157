#pragma once

#include "framework/utils/RandomGenerator.h"

namespace Quarn::Utils
{

/// One generator per thread, made on the thread's first use.
class ThreadSafeRandom
{
public:
    /// The calling thread's own generator, seeded with the millisecond tick count × 31 + the thread's
    /// number (32-bit, wrapping) when the thread first asks.
    static RandomGenerator& ThisThreadsRandom();
    /// A small number unique to the calling thread for the life of the process, starting at 1.
    static std::uint32_t ThreadNumber();
};

}  // namespace Quarn::Utils
