#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Snow
{

namespace
{
// Room made up front: a list's buckets for a course of a few kilometres and a pool of chunks for a few
// thousand colliders in play, so the first levels do not grow them piece by piece.
constexpr size_t kBucketsAhead = 1024;
constexpr size_t kChunksAhead = 2048;
}  // namespace

BroadphaseGrid::BroadphaseGrid(int listCount)
    : m_lists(static_cast<size_t>(listCount)), m_slotLists(kSlots, 0), m_slotCounts(kSlots * 64, 0)
{
    m_chunks.reserve(kChunksAhead);
}

// A list spans at most kMaxListSpan buckets, so at most kMaxListSpan / kSlots of its non-empty buckets share
// a slot: the counts fit a byte.
static_assert(BroadphaseGrid::kMaxListSpan / BroadphaseGrid::kSlots < 256);

void BroadphaseGrid::Occupy(int list, int k, bool occupied)
{
    if (list >= 64)
        return;
    const size_t slot = SlotOf(k);
    std::uint8_t& count = m_slotCounts[slot * 64 + static_cast<size_t>(list)];
    const std::uint64_t bit = std::uint64_t{1} << list;
    if (occupied)
    {
        if (count++ == 0)
            m_slotLists[slot] |= bit;
    }
    else if (--count == 0)
        m_slotLists[slot] &= ~bit;
}

void BroadphaseGrid::PushAt(int list, List& l, int k, std::uint32_t id)
{
    Cell& cell = l.buckets[static_cast<size_t>(k - l.origin)];
    if (cell.size == 0)
        Occupy(list, k, true);
    Push(cell, k, id);
}

void BroadphaseGrid::EraseAt(int list, List& l, int k, std::uint32_t id)
{
    Cell& cell = l.buckets[static_cast<size_t>(k - l.origin)];
    const std::uint32_t before = cell.size;
    Erase(cell, k, id);
    if (before > 0 && cell.size == 0)
        Occupy(list, k, false);
}

void BroadphaseGrid::Erase(std::vector<std::uint32_t>& v, std::uint32_t id)
{
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end())
        return;
    *it = v.back();
    v.pop_back();
}

std::int32_t BroadphaseGrid::TakeChunk()
{
    std::int32_t c = m_freeChunk;
    if (c >= 0)
        m_freeChunk = m_chunks[static_cast<size_t>(c)].next;
    else
    {
        c = static_cast<std::int32_t>(m_chunks.size());
        m_chunks.emplace_back();
    }
    Chunk& chunk = m_chunks[static_cast<size_t>(c)];
    chunk.next = -1;
    chunk.prev = -1;
    ++m_chunksInUse;
    return c;
}

void BroadphaseGrid::ReleaseChunk(std::int32_t c)
{
    m_chunks[static_cast<size_t>(c)].next = m_freeChunk;
    m_freeChunk = c;
    --m_chunksInUse;
}

std::int32_t* BroadphaseGrid::KnownSlot(std::uint32_t id, int k)
{
    if (id >= m_seats.size())
        return nullptr;
    Seat& seat = m_seats[id];
    const long long i = static_cast<long long>(k) - seat.lo;
    return i >= 0 && i < kKnownBuckets ? &seat.slot[i] : nullptr;
}

// The entry's buckets now start at `lo`: the slots known in buckets it keeps move along with the first.
void BroadphaseGrid::SetFirstBucket(std::uint32_t id, int lo)
{
    if (id >= m_seats.size())
        m_seats.resize(static_cast<size_t>(id) + 1);
    Seat& seat = m_seats[id];
    const long long shift = static_cast<long long>(lo) - seat.lo;
    std::int32_t slot[kKnownBuckets];
    for (int i = 0; i < kKnownBuckets; ++i)
    {
        const long long from = i + shift;
        slot[i] = from >= 0 && from < kKnownBuckets ? seat.slot[from] : -1;
    }
    std::copy(std::begin(slot), std::end(slot), seat.slot);
    seat.lo = lo;
}

void BroadphaseGrid::Push(Cell& cell, int k, std::uint32_t id)
{
    if (cell.size % kChunk == 0)
    {
        const std::int32_t c = TakeChunk();
        m_chunks[static_cast<size_t>(c)].prev = cell.tail;
        if (cell.tail >= 0)
            m_chunks[static_cast<size_t>(cell.tail)].next = c;
        else
            cell.head = c;
        cell.tail = c;
    }
    const std::uint32_t at = cell.size % kChunk;
    m_chunks[static_cast<size_t>(cell.tail)].ids[at] = id;
    if (std::int32_t* known = KnownSlot(id, k))
        *known = cell.tail * kChunk + static_cast<std::int32_t>(at);
    ++cell.size;
}

// As an array's find, swap with the last and pop, so the order stays what one array would have.
void BroadphaseGrid::Erase(Cell& cell, int k, std::uint32_t id)
{
    std::int32_t* known = KnownSlot(id, k);
    std::int32_t holeSlot = known ? *known : -1;
    if (holeSlot < 0)
    {
        std::uint32_t left = cell.size;
        for (std::int32_t c = cell.head; left > 0 && holeSlot < 0; c = m_chunks[static_cast<size_t>(c)].next)
        {
            const Chunk& chunk = m_chunks[static_cast<size_t>(c)];
            const std::uint32_t n = std::min<std::uint32_t>(left, kChunk);
            for (std::uint32_t j = 0; j < n; ++j)
                if (chunk.ids[j] == id)
                {
                    holeSlot = c * kChunk + static_cast<std::int32_t>(j);
                    break;
                }
            left -= n;
        }
        if (holeSlot < 0)
            return;
    }
    if (known)
        *known = -1;
    std::uint32_t& hole = m_chunks[static_cast<size_t>(holeSlot / kChunk)].ids[holeSlot % kChunk];
    --cell.size;
    Chunk& tail = m_chunks[static_cast<size_t>(cell.tail)];
    const std::uint32_t last = tail.ids[cell.size % kChunk];
    hole = last;
    if (last != id)
        if (std::int32_t* lastKnown = KnownSlot(last, k))
            *lastKnown = holeSlot;
    if (cell.size % kChunk != 0)
        return;
    const std::int32_t prev = tail.prev;
    ReleaseChunk(cell.tail);
    cell.tail = prev;
    if (prev >= 0)
        m_chunks[static_cast<size_t>(prev)].next = -1;
    else
        cell.head = -1;
}

bool BroadphaseGrid::Reserve(List& l, int lo, int hi)
{
    if (l.buckets.empty())
    {
        l.origin = lo;
        l.buckets.reserve(std::max(kBucketsAhead, static_cast<size_t>(hi - lo + 1)));
        l.buckets.resize(static_cast<size_t>(hi - lo + 1));
        return true;
    }
    const int end = l.origin + static_cast<int>(l.buckets.size()) - 1;
    const int newLo = std::min(l.origin, lo);
    const int newHi = std::max(end, hi);
    if (static_cast<long long>(newHi) - newLo + 1 > kMaxListSpan)
        return false;
    if (newLo < l.origin)
    {
        l.buckets.insert(l.buckets.begin(), static_cast<size_t>(l.origin - newLo), Cell{});
        l.origin = newLo;
    }
    if (newHi > end)
        l.buckets.resize(static_cast<size_t>(newHi - l.origin + 1));
    return true;
}

// The z values `Bucket` maps to a bucket k are [k, k + 1) * kCell: dividing by the cell (a power of two)
// is exact but for results below the normal range, which only values within 2^-124 of zero give. Those
// in [0, kCell) still floor to 0, but a negative one may round to -0 and floor to bucket 0, not -1, so
// bucket -1 keeps only values up to -2^-100 and a value nearer zero takes the full path. Far buckets
// (whose edges a float may not hold exactly) keep nothing.
void BroadphaseGrid::Keep(GridRange& range)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr int kFar = 1 << 20;
    auto from = [](int k) { return static_cast<float>(k) * kCell; };
    auto to = [](int k) { return k == -1 ? -0x1p-100f : static_cast<float>(k + 1) * kCell; };
    const bool keeps = range.placed && !range.oversize && range.lo > -kFar && range.hi < kFar;
    range.minFrom = keeps ? from(range.lo) : kNaN;
    range.minTo = keeps ? to(range.lo) : kNaN;
    range.maxFrom = keeps ? from(range.hi) : kNaN;
    range.maxTo = keeps ? to(range.hi) : kNaN;
}

void BroadphaseGrid::Move(std::uint32_t id, int list, float zmin, float zmax, GridRange& range)
{
    List& l = m_lists[static_cast<size_t>(list)];
    bool over = !std::isfinite(zmin) || !std::isfinite(zmax);
    int lo = 0;
    int hi = -1;
    if (!over)
    {
        lo = Bucket(zmin);
        hi = Bucket(zmax);
        over = static_cast<long long>(hi) - lo + 1 > kMaxEntrySpan || !Reserve(l, lo, hi);
    }
    if (range.placed)
    {
        if (over && range.oversize)
            return;
        if (!over && !range.oversize)
        {
            if (lo == range.lo && hi == range.hi)
                return;
            for (int k = range.lo; k <= range.hi; ++k)
                if (k < lo || k > hi)
                    EraseAt(list, l, k, id);
            SetFirstBucket(id, lo);
            for (int k = lo; k <= hi; ++k)
                if (k < range.lo || k > range.hi)
                    PushAt(list, l, k, id);
            range.lo = lo;
            range.hi = hi;
            Keep(range);
            return;
        }
        Remove(id, list, range);
    }
    if (over)
    {
        l.oversize.push_back(id);
        if (list < 64)
            m_oversizeLists |= std::uint64_t{1} << list;
    }
    else
    {
        SetFirstBucket(id, lo);
        for (int k = lo; k <= hi; ++k) PushAt(list, l, k, id);
    }
    range.lo = lo;
    range.hi = hi;
    range.oversize = over;
    range.placed = true;
    Keep(range);
    if (l.count++ == 0 && list < 64)
        m_nonEmpty |= std::uint64_t{1} << list;
}

void BroadphaseGrid::Remove(std::uint32_t id, int list, GridRange& range)
{
    if (!range.placed)
        return;
    List& l = m_lists[static_cast<size_t>(list)];
    if (range.oversize)
    {
        Erase(l.oversize, id);
        if (l.oversize.empty() && list < 64)
            m_oversizeLists &= ~(std::uint64_t{1} << list);
    }
    else
        for (int k = range.lo; k <= range.hi; ++k) EraseAt(list, l, k, id);
    range.placed = false;
    Keep(range);
    if (--l.count == 0 && list < 64)
        m_nonEmpty &= ~(std::uint64_t{1} << list);
}

}  // namespace Snow
