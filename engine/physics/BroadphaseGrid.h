#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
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
    // The extents that keep the entry in buckets lo..hi: zmin in [minFrom, minTo), zmax in [maxFrom,
    // maxTo). NaN (nothing keeps) while it is not in buckets.
    float minFrom = std::numeric_limits<float>::quiet_NaN();
    float minTo = std::numeric_limits<float>::quiet_NaN();
    float maxFrom = std::numeric_limits<float>::quiet_NaN();
    float maxTo = std::numeric_limits<float>::quiet_NaN();
};

/// Entries (proxy ids) in lists, each list bucketed along the world z axis. A course is long in z and
/// narrow in x, so a query only looks at the few buckets its own z extent covers. Entries too long for
/// buckets, or with a non-finite extent, go to the list's oversize set.
///
/// A bucket is a chain of fixed-size chunks drawn from one pool shared by every bucket of every list, and
/// an emptied chunk goes back to the pool. So once the pool has grown to the most entries play has held
/// at once, entries moving into buckets that never held any (a crowd or knocked-out parts reaching a new
/// stretch) cost no heap allocation. Within a bucket the order is that of one array: an entry is added at
/// the end, and a removed one is replaced by the last. Where an entry sits in its first two buckets is
/// kept, so taking it out of a bucket crowded with a level's debris does not search the bucket.
class BroadphaseGrid
{
    struct Chunk;
    struct Cell;

public:
    /// Bucket length along z. [Units: world units]
    static constexpr float kCell = 4.0f;
    /// Longest entry kept in buckets, in buckets; longer ones are oversize.
    static constexpr int kMaxEntrySpan = 256;
    /// Most buckets a list spans; entries beyond are oversize.
    static constexpr int kMaxListSpan = 1 << 15;
    /// Entries per chunk of a bucket.
    static constexpr int kChunk = 30;
    /// Buckets this many apart share one slot of the record of which lists hold entries where.
    static constexpr int kSlots = 1024;

    explicit BroadphaseGrid(int listCount);

    /// Puts `id` into `list` over [zmin, zmax], or moves it there from `range` (its current place).
    void Place(std::uint32_t id, int list, float zmin, float zmax, GridRange& range)
    {
        // Most movers stay in the buckets they are in, and then there is nothing to do: those buckets
        // exist (a list never gives buckets back) and the entry is in each of them. The kept extents are
        // exactly those `Bucket` maps to lo and hi (see `Keep`), so no floor is needed to know.
        if (zmin >= range.minFrom && zmin < range.minTo && zmax >= range.maxFrom && zmax < range.maxTo)
            return;
        Move(id, list, zmin, zmax, range);
    }
    /// Takes `id` out of `list`.
    void Remove(std::uint32_t id, int list, GridRange& range);
    /// Entries in `list`.
    int Count(int list) const { return m_lists[static_cast<size_t>(list)].count; }
    /// Chunks of the pool in use, and in the pool at all (in use or free).
    int ChunksInUse() const { return m_chunksInUse; }
    int ChunkCount() const { return static_cast<int>(m_chunks.size()); }

    /// Bit i is set when list i holds entries. [Limits: lists 0..63]
    std::uint64_t NonEmptyLists() const { return m_nonEmpty; }

    /// The buckets a query over [zmin, zmax] looks into, worked out once for all the lists it visits; a
    /// non-finite extent looks into every bucket.
    struct Span
    {
        int lo = 0;
        int hi = -1;
    };
    static Span SpanOf(float zmin, float zmax)
    {
        if (!std::isfinite(zmin) || !std::isfinite(zmax))
            return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        return {Bucket(zmin), Bucket(zmax)};
    }

    /// Bit i is set when a query of list i over `span` may visit an entry; a clear bit means it visits
    /// none, so the list can be passed over. [Limits: lists 0..63]
    std::uint64_t ListsNear(Span span) const
    {
        if (static_cast<long long>(span.hi) - span.lo >= kSlots)
            return m_nonEmpty;
        std::uint64_t lists = m_oversizeLists;
        for (int k = span.lo; k <= span.hi; ++k) lists |= m_slotLists[SlotOf(k)];
        return lists;
    }

    /// The entries of one list a query visits, a run of consecutive ids at a time: the oversize ones, then
    /// each chunk of each bucket in the span, in order. Placing or removing entries invalidates it.
    class Runs
    {
    public:
        /// The next run into ids[0..n); false when there are no more.
        bool Next(const std::uint32_t*& ids, std::uint32_t& n)
        {
            if (m_oversizeCount > 0)
            {
                ids = m_oversize;
                n = m_oversizeCount;
                m_oversizeCount = 0;
                return true;
            }
            while (m_left == 0)
            {
                if (m_next > m_last)
                    return false;
                m_left = m_cells[m_next].size;
                m_chunk = m_cells[m_next].head;
                ++m_next;
            }
            const Chunk& chunk = m_chunks[m_chunk];
            ids = chunk.ids;
            n = m_left < kChunk ? m_left : kChunk;
            m_left -= n;
            m_chunk = chunk.next;
            return true;
        }

    private:
        friend class BroadphaseGrid;
        const std::uint32_t* m_oversize = nullptr;
        std::uint32_t m_oversizeCount = 0;
        const Cell* m_cells = nullptr;
        int m_next = 0;
        int m_last = -1;
        const Chunk* m_chunks = nullptr;
        std::int32_t m_chunk = -1;
        std::uint32_t m_left = 0;
    };

    /// The entries of `list` in a bucket of `span`, and its oversize entries.
    Runs Visit(int list, Span span) const
    {
        const List& l = m_lists[static_cast<size_t>(list)];
        Runs runs;
        runs.m_oversize = l.oversize.data();
        runs.m_oversizeCount = static_cast<std::uint32_t>(l.oversize.size());
        runs.m_chunks = m_chunks.data();
        // With no buckets the last one lies before the first and no bucket is visited.
        const int lastBucket = l.origin + static_cast<int>(l.buckets.size()) - 1;
        const int first = span.lo > l.origin ? span.lo : l.origin;
        const int last = span.hi < lastBucket ? span.hi : lastBucket;
        runs.m_cells = l.buckets.data();
        runs.m_next = first - l.origin;
        runs.m_last = last - l.origin;
        return runs;
    }

    /// Calls visit(id) for each entry of `list` in a bucket overlapping [zmin, zmax] and each oversize
    /// entry, until it returns false; an entry spanning several of those buckets is visited once per bucket.
    /// Returns false when the visit was stopped.
    template <typename F>
    bool Query(int list, float zmin, float zmax, F&& visit) const
    {
        return Query(list, SpanOf(zmin, zmax), visit);
    }
    template <typename F>
    bool Query(int list, Span span, F&& visit) const
    {
        Runs runs = Visit(list, span);
        const std::uint32_t* ids = nullptr;
        std::uint32_t n = 0;
        while (runs.Next(ids, n))
            for (std::uint32_t j = 0; j < n; ++j)
                if (!visit(ids[j]))
                    return false;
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
    static size_t SlotOf(int k) { return static_cast<unsigned>(k) & (kSlots - 1); }
    void Occupy(int list, int k, bool occupied);
    void PushAt(int list, List& l, int k, std::uint32_t id);
    void EraseAt(int list, List& l, int k, std::uint32_t id);
    void Move(std::uint32_t id, int list, float zmin, float zmax, GridRange& range);
    static void Keep(GridRange& range);
    bool Reserve(List& l, int lo, int hi);
    static void Erase(std::vector<std::uint32_t>& v, std::uint32_t id);
    void Erase(Cell& cell, int k, std::uint32_t id);
    void Push(Cell& cell, int k, std::uint32_t id);
    std::int32_t* KnownSlot(std::uint32_t id, int k);
    void SetFirstBucket(std::uint32_t id, int lo);
    std::int32_t TakeChunk();
    void ReleaseChunk(std::int32_t c);

    // Where an entry sits (chunk * kChunk + index) in the first kKnownBuckets buckets from `lo`, its first
    // one; -1 where it is not in them. An entry spanning more buckets is searched for in the others.
    static constexpr int kKnownBuckets = 2;
    struct Seat
    {
        int lo = 0;
        std::int32_t slot[kKnownBuckets] = {-1, -1};
    };

    std::vector<List> m_lists;
    std::vector<Chunk> m_chunks;
    std::vector<Seat> m_seats;
    std::int32_t m_freeChunk = -1;
    int m_chunksInUse = 0;
    std::uint64_t m_nonEmpty = 0;
    // Per slot (see kSlots), the lists with entries in a bucket of that slot, and how many such buckets
    // each list has there; and the lists with oversize entries.
    std::vector<std::uint64_t> m_slotLists;
    std::vector<std::uint8_t> m_slotCounts;
    std::uint64_t m_oversizeLists = 0;
};

}  // namespace Snow
