#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SnowBench
{

/// Heap allocations of this process so far (every form of operator new).
std::uint64_t AllocationCount();

/// One place in our code that allocated while sources were being recorded.
struct AllocationSource
{
    /// "engine", "framework", "game" or "other" (the standard library or a system library alone).
    std::string layer;
    /// The first function of ours on the call stack above the allocation.
    std::string function;
    std::uint64_t count = 0;
};

/// Records the call stack of every allocation between `Begin` and `End`, into a buffer set aside in
/// advance, so recording allocates nothing itself. Stacks beyond the buffer are counted, not kept.
class AllocationRecorder
{
public:
    static void Begin();
    static void End();
    /// Allocations seen while recording, kept or not.
    static std::uint64_t Seen();
    /// The recorded allocations grouped by their first function of ours, most frequent first.
    static std::vector<AllocationSource> Sources();
};

}  // namespace SnowBench
