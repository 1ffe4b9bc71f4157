#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>

namespace Snow
{

void BroadphaseGrid::Erase(std::vector<std::uint32_t>& v, std::uint32_t id)
{
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end())
        return;
    *it = v.back();
    v.pop_back();
}

// A bucket starts with room for a crowd's worth of colliders: a crowd running into a stretch where fewer ever
// stood would otherwise grow the bucket, a heap allocation, in the middle of play.
void BroadphaseGrid::Push(std::vector<std::uint32_t>& bucket, std::uint32_t id)
{
    if (bucket.size() == bucket.capacity())
        bucket.reserve(std::max<size_t>(256, bucket.capacity() * 2));
    bucket.push_back(id);
}

bool BroadphaseGrid::Reserve(List& l, int lo, int hi)
{
    if (l.buckets.empty())
    {
        l.origin = lo;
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
        l.buckets.insert(l.buckets.begin(), static_cast<size_t>(l.origin - newLo), {});
        l.origin = newLo;
    }
    if (newHi > end)
        l.buckets.resize(static_cast<size_t>(newHi - l.origin + 1));
    return true;
}

void BroadphaseGrid::Place(std::uint32_t id, int list, float zmin, float zmax, GridRange& range)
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
                    Erase(l.buckets[static_cast<size_t>(k - l.origin)], id);
            for (int k = lo; k <= hi; ++k)
                if (k < range.lo || k > range.hi)
                    Push(l.buckets[static_cast<size_t>(k - l.origin)], id);
            range.lo = lo;
            range.hi = hi;
            return;
        }
        Remove(id, list, range);
    }
    if (over)
        l.oversize.push_back(id);
    else
        for (int k = lo; k <= hi; ++k) Push(l.buckets[static_cast<size_t>(k - l.origin)], id);
    range.lo = lo;
    range.hi = hi;
    range.oversize = over;
    range.placed = true;
    if (l.count++ == 0 && list < 64)
        m_nonEmpty |= std::uint64_t{1} << list;
}

void BroadphaseGrid::Remove(std::uint32_t id, int list, GridRange& range)
{
    if (!range.placed)
        return;
    List& l = m_lists[static_cast<size_t>(list)];
    if (range.oversize)
        Erase(l.oversize, id);
    else
        for (int k = range.lo; k <= range.hi; ++k) Erase(l.buckets[static_cast<size_t>(k - l.origin)], id);
    range.placed = false;
    if (--l.count == 0 && list < 64)
        m_nonEmpty &= ~(std::uint64_t{1} << list);
}

}  // namespace Snow
