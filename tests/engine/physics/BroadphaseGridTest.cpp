#include "engine/physics/BroadphaseGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <vector>

using Snow::BroadphaseGrid;
using Snow::GridRange;

namespace
{

// The grid as plain arrays, one per bucket: add at the end, remove by swapping in the last. Queries must
// visit entries in exactly this order (pair search, overlap results and ray ties depend on it).
struct ArrayModel
{
    std::map<int, std::vector<std::uint32_t>> buckets;

    static int Bucket(float z) { return static_cast<int>(std::floor(z / BroadphaseGrid::kCell)); }
    void Add(std::uint32_t id, int lo, int hi)
    {
        for (int k = lo; k <= hi; ++k) buckets[k].push_back(id);
    }
    void Drop(std::uint32_t id, int lo, int hi)
    {
        for (int k = lo; k <= hi; ++k)
        {
            auto& v = buckets[k];
            auto it = std::find(v.begin(), v.end(), id);
            *it = v.back();
            v.pop_back();
        }
    }
    std::vector<std::uint32_t> Query(float zmin, float zmax)
    {
        std::vector<std::uint32_t> out;
        for (int k = Bucket(zmin); k <= Bucket(zmax); ++k)
            if (auto it = buckets.find(k); it != buckets.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
        return out;
    }
};

std::vector<std::uint32_t> Visit(const BroadphaseGrid& grid, float zmin, float zmax)
{
    std::vector<std::uint32_t> out;
    grid.Query(0, zmin, zmax,
               [&](std::uint32_t id)
               {
                   out.push_back(id);
                   return true;
               });
    return out;
}

}  // namespace

// Many entries crowding a few buckets (several chunks each), moving, leaving and coming back.
TEST(BroadphaseGrid, VisitsEntriesInTheOrderOfOneArrayPerBucketThroughMovesAndRemovals)
{
    BroadphaseGrid grid(2);
    ArrayModel model;
    constexpr int kIds = 400;
    std::vector<GridRange> ranges(kIds);
    std::vector<std::pair<int, int>> placed(kIds, {0, -1});
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> z(-20.0f, 60.0f);
    std::uniform_real_distribution<float> len(0.0f, 9.0f);
    for (int step = 0; step < 20000; ++step)
    {
        const std::uint32_t id = rng() % kIds;
        if (ranges[id].placed && rng() % 4 == 0)
        {
            grid.Remove(id, 0, ranges[id]);
            model.Drop(id, placed[id].first, placed[id].second);
            placed[id] = {0, -1};
        }
        else
        {
            const float lo = z(rng);
            const float hi = lo + len(rng);
            grid.Place(id, 0, lo, hi, ranges[id]);
            // The grid keeps an entry in the buckets it stays in and adds it to the new ones only.
            const int a = ArrayModel::Bucket(lo);
            const int b = ArrayModel::Bucket(hi);
            for (int k = placed[id].first; k <= placed[id].second; ++k)
                if (k < a || k > b)
                    model.Drop(id, k, k);
            for (int k = a; k <= b; ++k)
                if (k < placed[id].first || k > placed[id].second)
                    model.Add(id, k, k);
            placed[id] = {a, b};
        }
        if (step % 97 == 0)
        {
            const float q = z(rng);
            ASSERT_EQ(Visit(grid, q, q + 10.0f), model.Query(q, q + 10.0f)) << "step " << step;
            // A list a query may pass over has nothing to visit there.
            if (!(grid.ListsNear(BroadphaseGrid::SpanOf(q, q + 10.0f)) & 1u))
            {
                ASSERT_TRUE(model.Query(q, q + 10.0f).empty()) << "step " << step;
            }
        }
    }
    ASSERT_EQ(Visit(grid, -30.0f, 80.0f), model.Query(-30.0f, 80.0f));

    // Emptied, every chunk is back in the pool, and filling again takes no new ones.
    for (std::uint32_t id = 0; id < kIds; ++id) grid.Remove(id, 0, ranges[id]);
    EXPECT_EQ(grid.ChunksInUse(), 0);
    EXPECT_EQ(grid.Count(0), 0);
    EXPECT_EQ(grid.NonEmptyLists(), 0u);
    const int pool = grid.ChunkCount();
    for (std::uint32_t id = 0; id < kIds; ++id) grid.Place(id, 1, 8.0f * (id % 7), 8.0f * (id % 7) + 1.0f, ranges[id]);
    EXPECT_EQ(grid.ChunkCount(), pool);
    EXPECT_EQ(Visit(grid, -30.0f, 80.0f).size(), 0u);
    EXPECT_EQ(grid.Count(1), kIds);
}

// A move that keeps an entry in its buckets skips the bucket arithmetic. At bucket edges, around zero
// (where dividing by the cell may round a tiny negative value to -0) and far out, every move must end
// where taking the entry out and placing it afresh puts it.
TEST(BroadphaseGrid, AMoveEndsWhereAFreshPlacementOfTheSameExtentDoes)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float zs[] = {0.0f,      -0.0f, 0x1p-149f, -0x1p-149f, -0x1p-101f,  -0x1p-100f,
                        -0x1p-99f, -1.0f, 3.999f,    4.0f,       -4.0f,       -3.999f,
                        -4.001f,   7.99f, 8.0f,      4194300.0f, -4194304.0f, 1e30f,
                        -1e30f,    kInf,  -kInf,     kNaN};
    for (float length : {0.0f, 0.8f, 6.0f})
        for (float from : zs)
            for (float to : zs)
            {
                BroadphaseGrid moved(1);
                BroadphaseGrid fresh(1);
                GridRange m;
                GridRange f;
                moved.Place(7, 0, from, from + length, m);
                fresh.Place(7, 0, from, from + length, f);
                moved.Place(7, 0, to, to + length, m);
                fresh.Remove(7, 0, f);
                fresh.Place(7, 0, to, to + length, f);
                const auto where = [](const GridRange& r) {
                    return std::vector<int>{r.lo, r.hi, r.oversize ? 1 : 0, r.placed ? 1 : 0};
                };
                ASSERT_EQ(where(m), where(f)) << from << " -> " << to << " length " << length;
                ASSERT_EQ(Visit(moved, -kInf, kInf), Visit(fresh, -kInf, kInf)) << from << " -> " << to;
            }
}

// Buckets kSlots apart share the record of which lists are near; a list is passed over only once none
// of its buckets there, nor its oversize set, holds an entry.
TEST(BroadphaseGrid, AListIsPassedOverOnlyWhereItHoldsNothing)
{
    BroadphaseGrid grid(3);
    GridRange near;
    GridRange far;
    GridRange huge;
    const float z = 5.0f * BroadphaseGrid::kCell;
    const float farZ = z + BroadphaseGrid::kSlots * BroadphaseGrid::kCell;
    const BroadphaseGrid::Span here = BroadphaseGrid::SpanOf(z, z);
    const BroadphaseGrid::Span elsewhere = BroadphaseGrid::SpanOf(z + 10.0f, z + 10.0f);
    grid.Place(1, 0, z, z, near);
    grid.Place(2, 0, farZ, farZ, far);
    EXPECT_EQ(grid.ListsNear(here), 1u);
    EXPECT_EQ(grid.ListsNear(elsewhere), 0u);
    grid.Remove(2, 0, far);
    EXPECT_EQ(grid.ListsNear(here), 1u);
    grid.Place(1, 0, z + 10.0f, z + 10.0f, near);
    EXPECT_EQ(grid.ListsNear(here), 0u);
    EXPECT_EQ(grid.ListsNear(elsewhere), 1u);
    // Oversize entries are near every query, and a span too wide for the record is near every list.
    grid.Place(3, 2, -1e6f, 1e6f, huge);
    EXPECT_EQ(grid.ListsNear(here), 4u);
    EXPECT_EQ(grid.ListsNear(BroadphaseGrid::SpanOf(-1e6f, 1e6f)), 5u);
    grid.Remove(3, 2, huge);
    EXPECT_EQ(grid.ListsNear(here), 0u);
}
