#pragma once

#include <cstdint>

namespace SnowBench
{

/// Heap allocations made through operator new by this process so far.
std::uint64_t GameAllocationCount();

}  // namespace SnowBench
