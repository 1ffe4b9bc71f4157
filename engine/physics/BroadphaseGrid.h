#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace Snow
{

/// The buckets of one list that an entry occupies; `oversize` entries sit in a list every query visits.
struct GridRange
{
    int lo = 0;
    int hi = -1;
    bool oversize = false;
    bool placed = false;
};

/// Entries (proxy ids) in lists, each list bucketed along the world z axis. A course is long in z and
/// narrow in x, so a query only looks at the few buckets its own z extent covers. Entries too long for
/// buckets, or with a non-finite extent, go to the list's oversize set.
///
/// A bucket is a chain of fixed-size chunks drawn from one pool shared by every bucket of every list, and
/// an emptied chunk goes back to the pool. So once the pool has grown to the most entries play has held
/// at once, entries moving into buckets that never held any (a crowd or knocked-out parts reaching a new
/// stretch) cost no heap allocation. Within a bucket the order is that of one array: an entry is added at
/// the end, and a removed one is replaced by the last.
class BroadphaseGrid
{
public:
    /// Bucket length along z. [Units: world units]
    static constexpr float kCell = 4.0f;
    /// Longest entry kept in buckets, in buckets; longer ones are oversize.
    static constexpr int kMaxEntrySpan = 256;
    /// Most buckets a list spans; entries beyond are oversize.
    static constexpr int kMaxListSpan = 1 << 15;
    /// Entries per chunk of a bucket.
    static constexpr int kChunk = 30;

    explicit BroadphaseGrid(int listCount);

    /// Puts `id` into `list` over [zmin, zmax], or moves it there from `range` (its current place).
    void Place(std::uint32_t id, int list, float zmin, float zmax, GridRange& range);
    /// Takes `id` out of `list`.
    void Remove(std::uint32_t id, int list, GridRange& range);
    /// Entries in `list`.
    int Count(int list) const { return m_lists[static_cast<size_t>(list)].count; }
    /// Chunks of the pool in use, and in the pool at all (in use or free).
    int ChunksInUse() const { return m_chunksInUse; }
    int ChunkCount() const { return static_cast<int>(m_chunks.size()); }

    /// Bit i is set when list i holds entries. [Limits: lists 0..63]
    std::uint64_t NonEmptyLists() const { return m_nonEmpty; }

    /// Calls visit(id) for each entry of `list` in a bucket overlapping [zmin, zmax] and each oversize
    /// entry, until it returns false; an entry spanning several of those buckets is visited once per bucket.
    /// Returns false when the visit was stopped.
    template <typename F>
    bool Query(int list, float zmin, float zmax, F&& visit) const
    {
        const List& l = m_lists[static_cast<size_t>(list)];
        for (std::uint32_t id : l.oversize)
            if (!visit(id))
                return false;
        if (l.buckets.empty())
            return true;
        int lo = 0;
        int hi = 0;
        if (!std::isfinite(zmin) || !std::isfinite(zmax))
        {
            lo = l.origin;
            hi = l.origin + static_cast<int>(l.buckets.size()) - 1;
        }
        else
        {
            lo = Bucket(zmin);
            hi = Bucket(zmax);
        }
        const int first = lo > l.origin ? lo : l.origin;
        const int lastBucket = l.origin + static_cast<int>(l.buckets.size()) - 1;
        const int last = hi < lastBucket ? hi : lastBucket;
        for (int k = first; k <= last; ++k)
        {
            const Cell& cell = l.buckets[static_cast<size_t>(k - l.origin)];
            std::uint32_t left = cell.size;
            for (std::int32_t c = cell.head; left > 0; c = m_chunks[static_cast<size_t>(c)].next)
            {
                const Chunk& chunk = m_chunks[static_cast<size_t>(c)];
                const std::uint32_t n = left < kChunk ? left : kChunk;
                for (std::uint32_t j = 0; j < n; ++j)
                    if (!visit(chunk.ids[j]))
                        return false;
                left -= n;
            }
        }
        return true;
    }

private:
    struct Chunk
    {
        std::uint32_t ids[kChunk];
        std::int32_t next = -1;
        std::int32_t prev = -1;
    };
    struct Cell
    {
        std::int32_t head = -1;
        std::int32_t tail = -1;
        std::uint32_t size = 0;
    };
    struct List
    {
        std::vector<Cell> buckets;
        std::vector<std::uint32_t> oversize;
        int origin = 0;
        int count = 0;
    };

    static int Bucket(float z)
    {
        const float k = std::floor(z / kCell);
        // Far-away values clamp; they are outside any real list anyway.
        if (k < -1.0e9f)
            return -1000000000;
        if (k > 1.0e9f)
            return 1000000000;
        return static_cast<int>(k);
    }
    bool Reserve(List& l, int lo, int hi);
    static void Erase(std::vector<std::uint32_t>& v, std::uint32_t id);
    void Erase(Cell& cell, std::uint32_t id);
    void Push(Cell& cell, std::uint32_t id);
    std::int32_t TakeChunk();
    void ReleaseChunk(std::int32_t c);

    std::vector<List> m_lists;
    std::vector<Chunk> m_chunks;
    std::int32_t m_freeChunk = -1;
    int m_chunksInUse = 0;
    std::uint64_t m_nonEmpty = 0;
};

}  // namespace Snow
