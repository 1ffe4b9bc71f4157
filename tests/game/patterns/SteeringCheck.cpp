/*
 * Decides whether a band of fixed width can be steered down the slope between blockers. Run walks
 * the slope in thin slices and keeps, for each slice, the set of band centres that can be reached
 * from the slice before; CoveredAt gives it the stretch of x each blocker takes there. The band
 * gets through when some centre is still reachable at `length`.
 */
#include "tests/game/patterns/SteeringCheck.h"

#include <algorithm>
#include <cmath>

namespace PatternRules
{

namespace
{

// The ratio of the steps sets which slopes are exact: 0.6 gives 3 cells per slice and 0.8 gives 4,
// while 0.5 would round down to 2, acting as 0.4.
constexpr float kStepX = 0.02f;
constexpr float kStepZ = 0.1f;

// The part of x that the blocker covers anywhere within the slab z +- kStepZ / 2, or false when none.
bool CoveredAt(const Blocker& b, float z, float& from, float& to)
{
    // Measuring from the slab's edge instead of its middle keeps a thin blocker between two slices
    // from being missed.
    const float away = std::max(0.0f, std::abs(z - b.z) - kStepZ * 0.5f);
    if (b.box)
    {
        if (away >= b.halfZ)
            return false;
        from = b.x - b.halfX;
        to = b.x + b.halfX;
        return true;
    }
    // Past the straight part the round end narrows: with radius 0.25 and `off` 0.2, `half` is
    // 0.15.
    const float off = std::max(0.0f, away - b.halfLength);
    if (off >= b.radius)
        return false;
    const float half = std::sqrt(b.radius * b.radius - off * off);
    from = b.x - half;
    to = b.x + half;
    return true;
}

}  // namespace

Blocker Blocker::Capsule(float x, float z, float radius, float halfLength, std::string what)
{
    Blocker b;
    b.x = x;
    b.z = z;
    b.radius = radius;
    b.halfLength = halfLength;
    b.what = std::move(what);
    return b;
}

Blocker Blocker::Box(float x, float z, float halfX, float halfZ, std::string what)
{
    Blocker b;
    b.x = x;
    b.z = z;
    b.halfX = halfX;
    b.halfZ = halfZ;
    b.box = true;
    b.what = std::move(what);
    return b;
}

SteeringResult SteeringCheck::Run(const std::vector<Blocker>& blockers) const
{
    const int cells = static_cast<int>(std::floor(2.0f * reach / kStepX + 0.5f)) + 1;
    // The small addition keeps a quotient that should be whole, but lands just below it in
    // floating point, from losing a cell.
    const int shift = static_cast<int>(std::floor(slope * kStepZ / kStepX + 1e-3f));
    const int slices = static_cast<int>(std::ceil(length / kStepZ)) + 1;
    auto centreOf = [&](int cell) { return -reach + cell * kStepX; };

    std::vector<char> free(cells), reached(cells), next(cells);
    std::vector<int> nearestLeft(cells);
    auto markFree = [&](float z)
    {
        std::fill(free.begin(), free.end(), 1);
        for (const Blocker& b : blockers)
        {
            float from = 0.0f, to = 0.0f;
            if (!CoveredAt(b, z, from, to))
                continue;
            // Centres whose band [c - halfWidth, c + halfWidth] overlaps [from, to].
            const int first =
                std::max(0, static_cast<int>(std::floor((from - halfWidth + reach) / kStepX)) + 1);
            // Both ends are exclusive, so a band that just touches a blocker stays free. Clamping
            // makes the loop empty for blockers out of reach.
            const int last =
                std::min(cells - 1, static_cast<int>(std::ceil((to + halfWidth + reach) / kStepX)) - 1);
            for (int c = first; c <= last; ++c) free[c] = 0;
        }
    };

    markFree(0.0f);
    for (int c = 0; c < cells; ++c)
        reached[c] = free[c] && (fromAnyEntry || std::abs(centreOf(c)) < kStepX * 0.5f);

    for (int s = 1; s < slices; ++s)
    {
        const float z = std::min(length, s * kStepZ);
        markFree(z);
        bool any = false;
        // A centre is reached when a reached centre of the previous slice lies within `shift` cells.
        int lastReached = -1000000;
        for (int c = 0; c < cells; ++c)
        {
            if (reached[c])
                lastReached = c;
            nearestLeft[c] = lastReached;
        }
        // The first pass recorded the nearest reached centre to the left, this one finds it to the
        // right. The huge start values mean "none yet" and can never be within `shift`.
        int nextReached = 1000000;
        for (int c = cells - 1; c >= 0; --c)
        {
            if (reached[c])
                nextReached = c;
            const bool near = c - nearestLeft[c] <= shift || nextReached - c <= shift;
            next[c] = free[c] && near;
            any = any || next[c];
        }
        if (!any)
        {
            SteeringResult result;
            result.stuckAt = z;
            for (const Blocker& b : blockers)
            {
                float from = 0.0f, to = 0.0f;
                if (CoveredAt(b, z, from, to))
                    result.nearby.push_back(b.what);
            }
            return result;
        }
        // `next` is rewritten in full for each slice, so the old contents it receives here do no
        // harm.
        reached.swap(next);
    }
    SteeringResult result;
    result.passable = true;
    return result;
}

}  // namespace PatternRules
