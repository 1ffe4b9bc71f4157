#pragma once

namespace SnowTest
{

/// Heap allocations made through operator new since the program started.
long AllocationCount();

}  // namespace SnowTest
