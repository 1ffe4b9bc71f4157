#pragma once

#include <cstdint>

namespace SnowTest
{

/// Heap allocations made through operator new by this process so far. Link `snow_alloc_counter` to have
/// the global operator new replaced by the counting one; tests and benchmarks compare two readings.
std::int64_t AllocationCount();

}  // namespace SnowTest
