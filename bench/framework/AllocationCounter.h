#pragma once

#include <cstdint>

namespace SnowBench
{

/// Heap allocations made by this process so far (every operator new).
std::uint64_t AllocationCount();

}  // namespace SnowBench
