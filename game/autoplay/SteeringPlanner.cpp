#include "game/autoplay/SteeringPlanner.h"

#include "engine/core/Trig.h"
#include "game/course/CourseTuning.h"
#include "game/course/GateTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Losing the whole crowd loses the level: nothing else on the course weighs as much.
constexpr float kCatastrophe = 1000.0f;
// Points only: worth a small detour, never a skier.
constexpr float kTreeScore = 0.15f;
// A preference for straight lines and gentle turns, so that equal choices do not make the crowd wobble
// and a turn starts early rather than at the last moment (per slice, times the square of the lanes moved).
constexpr float kMoveCost = 0.02f;
// Slices in front of a trunk that its shadow reaches, and the shadow's cost next to the trunk's.
constexpr int kShadowSlices = 8;
constexpr float kShadowCost = 0.15f;
// Chance-weighted cost of waking an animal as the crowd passes (it takes at most a skier or two).
constexpr float kChaseRisk = 0.7f;
// What a small crowd is afraid of: each skier counts for more the fewer there are.
constexpr float kSmallCrowdWeight = 20.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
// Part of a ramp's jump (in seconds after take-off) during which a skier flies over trunks and gates.
constexpr float kFlightStart = 0.3f;
constexpr float kFlightEnd = 1.3f;

using Kind = CourseFeature::Kind;
}  // namespace

SteeringPlanner::SteeringPlanner() : SteeringPlanner(Settings{}) {}

SteeringPlanner::SteeringPlanner(Settings settings) : m_settings(settings)
{
    m_lanes = static_cast<int>(std::lround(2.0f * m_settings.laneLimit / m_settings.laneStep)) + 1;
    m_slices = static_cast<int>(std::lround(m_settings.horizon / m_settings.sliceDepth)) + 1;
    const size_t cells = static_cast<size_t>(m_lanes) * static_cast<size_t>(m_slices);
    m_ground.resize(cells);
    m_air.resize(cells);
    m_takeoff.resize(cells);
    m_takeoffShare.resize(cells);
    m_best.resize(2 * cells);
    m_from.resize(2 * cells);
    m_flightEnd.resize(2 * cells);
    m_flightShare.resize(2 * cells);
    m_line.resize(static_cast<size_t>(m_slices));
}

int SteeringPlanner::SliceOf(float z) const
{
    return static_cast<int>(std::lround((z - m_refZ) / m_settings.sliceDepth));
}

int SteeringPlanner::SpanOf(float halfDepth) const
{
    return static_cast<int>(std::ceil(halfDepth / m_settings.sliceDepth));
}

int SteeringPlanner::CountIn(int row, float lo, float hi) const
{
    const std::vector<float>& xs = row < 0 ? m_allX : m_rows[static_cast<size_t>(row)];
    const auto a = std::lower_bound(xs.begin(), xs.end(), lo);
    const auto b = std::lower_bound(a, xs.end(), hi);
    return static_cast<int>(b - a);
}

void SteeringPlanner::AddCost(int slice, int lane, float cost, bool alsoInAir)
{
    if (slice < 0 || slice >= m_slices)
        return;
    const size_t i = static_cast<size_t>(slice) * static_cast<size_t>(m_lanes) + static_cast<size_t>(lane);
    m_ground[i] += cost;
    if (alsoInAir)
        m_air[i] += cost;
}

bool SteeringPlanner::InFlightZone(float z) const
{
    for (const Flight& f : m_flights)
        if (z >= f.fromZ && z <= f.toZ)
            return true;
    return false;
}

void SteeringPlanner::BuildRows(const Crowd& crowd)
{
    for (std::vector<float>& row : m_rows) row.clear();
    m_allX.clear();
    float deepest = 0.0f;
    for (const Snow::Vector2& o : crowd.offsets)
    {
        const size_t row = static_cast<size_t>(std::max(0L, std::lround(-o.y / m_settings.sliceDepth)));
        if (row >= m_rows.size())
            m_rows.resize(row + 1);
        m_rows[row].push_back(o.x);
        m_allX.push_back(o.x);
        deepest = std::max(deepest, -o.y);
    }
    for (std::vector<float>& row : m_rows) std::sort(row.begin(), row.end());
    std::sort(m_allX.begin(), m_allX.end());
    m_crowdSize = static_cast<int>(crowd.offsets.size());
    m_midRow = static_cast<int>(std::lround(0.5f * deepest / m_settings.sliceDepth));
}

void SteeringPlanner::RateRamp(const CourseFeature& f, float speed)
{
    const float entryZ = f.z - f.halfDepth - m_settings.skierRadius;
    Flight flight;
    flight.fromZ = entryZ + kFlightStart * speed;
    flight.toZ = entryZ + kFlightEnd * speed;
    // The rear of the crowd lands last.
    flight.endSlice = SliceOf(flight.toZ) + static_cast<int>(m_rows.size());
    const int index = static_cast<int>(m_flights.size());
    m_flights.push_back(flight);

    // Only the skiers that run onto the ramp fly; the others meet what stands in the flight zone.
    const float inside = f.halfWidth + m_settings.skierRadius - 0.1f;
    const int first = std::max(0, SliceOf(entryZ));
    const int last = std::min(m_slices - 1, SliceOf(f.z + f.halfDepth));
    for (int lane = 0; lane < m_lanes; ++lane)
    {
        const float x = LaneX(lane);
        const int flying = CountIn(-1, f.x - x - inside, f.x - x + inside);
        if (flying == 0)
            continue;
        for (int s = first; s <= last; ++s)
        {
            const size_t cell =
                static_cast<size_t>(s) * static_cast<size_t>(m_lanes) + static_cast<size_t>(lane);
            m_takeoff[cell] = index;
            m_takeoffShare[cell] = float(flying) / float(m_crowdSize);
        }
    }
}

void SteeringPlanner::RateFeatures(const Crowd& crowd, const std::vector<CourseFeature>& features,
                                   bool finishPhase)
{
    std::fill(m_ground.begin(), m_ground.end(), 0.0f);
    std::fill(m_air.begin(), m_air.end(), 0.0f);
    std::fill(m_takeoff.begin(), m_takeoff.end(), -1);
    std::fill(m_takeoffShare.begin(), m_takeoffShare.end(), 0.0f);
    m_flights.clear();

    const Settings& st = m_settings;
    const int n = m_crowdSize;
    const float depth = static_cast<float>(m_rows.size()) * st.sliceDepth;
    const float zMin = m_refZ - depth - 3.0f;
    const float zMax = m_refZ + std::min(st.horizon + 3.0f, crowd.visibleAhead);
    int bestBlock = 0;
    for (const CourseFeature& f : features)
        if (f.kind == Kind::Bonus)
            bestBlock = std::max(bestBlock, f.value);
    // A skier is worth what it keeps the level safe for; behind the finish line, what a block gives for it.
    const float blockScale = 0.01f;
    const float w =
        finishPhase ? std::max(1.0f, bestBlock * blockScale) : 1.0f + kSmallCrowdWeight / float(n);
    const int rows = static_cast<int>(m_rows.size());

    for (const CourseFeature& f : features)
        if (f.live && f.kind == Kind::Ramp && f.z >= zMin && f.z <= zMax)
            RateRamp(f, crowd.speed);

    // Snow banks, on the ground and in the air, every slice the shape leans into one.
    for (int lane = 0; lane < m_lanes; ++lane)
    {
        const float x = LaneX(lane);
        const int out = CountIn(-1, -kInf, -st.bankX - x) + CountIn(-1, st.bankX - x, kInf);
        if (out == 0)
            continue;
        const float cost = w * 0.5f * float(out) + (out >= n ? kCatastrophe * 0.1f : 0.0f);
        for (int s = 0; s < m_slices; ++s) AddCost(s, lane, cost, true);
    }

    for (const CourseFeature& f : features)
    {
        if (!f.live || f.z < zMin)
            continue;
        if (f.z > zMax)
            break;
        const bool inAirToo = !InFlightZone(f.z);
        switch (f.kind)
        {
            case Kind::Tree:
            {
                const float reach = f.halfWidth + st.skierRadius + st.safety;
                const int s0 = SliceOf(f.z);
                // The trunk stands in the way over its whole depth, not only at the slice of its centre.
                const int span = SpanOf(f.halfWidth + st.skierRadius);
                for (int r = 0; r < rows; ++r)
                {
                    if (m_rows[static_cast<size_t>(r)].empty())
                        continue;
                    for (int lane = 0; lane < m_lanes; ++lane)
                    {
                        const float x = LaneX(lane);
                        const int hit = CountIn(r, f.x - x - reach, f.x - x + reach);
                        if (hit == 0)
                            continue;
                        for (int ds = -span; ds <= span; ++ds)
                            AddCost(s0 + r + ds, lane, w * float(hit) + (hit >= n ? kCatastrophe : 0.0f),
                                    inAirToo);
                        // Lined up with the trunk just before it is a line that a late hand cannot save: a
                        // fading shadow in front makes the line take the gap early.
                        for (int k = 1; k <= kShadowSlices; ++k)
                            AddCost(
                                s0 + r - span - k, lane,
                                kShadowCost * w * float(hit) * (1.0f - float(k) / float(kShadowSlices + 1)),
                                inAirToo);
                    }
                }
                const float scoreReach = f.halfDepth + st.skierRadius - 0.1f;
                for (int lane = 0; lane < m_lanes; ++lane)
                {
                    const float x = LaneX(lane);
                    if (CountIn(-1, f.x - x - scoreReach, f.x - x + scoreReach) > 0)
                        AddCost(s0 + m_midRow, lane, -kTreeScore, inAirToo);
                }
                break;
            }
            case Kind::Rescue:
            {
                const float reach = f.halfWidth + st.skierRadius - 0.05f;
                const int s0 = SliceOf(f.z);
                for (int lane = 0; lane < m_lanes; ++lane)
                {
                    const float x = LaneX(lane);
                    for (int r = 0; r < rows; ++r)
                        if (CountIn(r, f.x - x - reach, f.x - x + reach) > 0)
                        {
                            AddCost(s0 + r, lane, -w, inAirToo);
                            break;
                        }
                }
                break;
            }
            case Kind::Gate:
            {
                if (f.value <= 0)
                    break;
                const int s0 = SliceOf(f.z) + m_midRow;
                // Gates that help count only the skiers surely inside; a minus gate counts every skier near
                // it.
                const float inside = f.halfWidth + st.skierRadius - 0.15f;
                const float near = f.halfWidth + st.skierRadius + 0.25f;
                const GateTypeInfo* gate = FindGateType(f.gateType);
                if (!gate)
                    break;
                const int perSkier = gate->perSkier(f.value);
                // A gate that uses itself up acts on no more skiers than its number.
                auto through = [&](int skiers) { return gate->usesUp ? std::min(f.value, skiers) : skiers; };
                for (int lane = 0; lane < m_lanes; ++lane)
                {
                    const float x = LaneX(lane);
                    float cost = 0.0f;
                    if (perSkier < 0)
                    {
                        const int loss = through(CountIn(-1, f.x - x - near, f.x - x + near));
                        cost = w * float(loss) + (loss >= n ? kCatastrophe : 0.0f);
                    }
                    else
                    {
                        const int gain = through(CountIn(-1, f.x - x - inside, f.x - x + inside)) * perSkier;
                        cost = -w * float(gain);
                    }
                    if (cost != 0.0f)
                        AddCost(s0, lane, cost, inAirToo);
                }
                break;
            }
            case Kind::Animal:
            {
                const float t = std::clamp((f.z - m_refZ) / std::max(crowd.speed, 1.0f), 0.0f, 1.0f);
                const float px = f.x + f.vx * t;
                const float pz = f.z + f.vz * t;
                const bool animalInAir = !InFlightZone(pz);
                const float reach = f.halfWidth + st.skierRadius + 0.6f;
                const int s0 = SliceOf(pz);
                const int span = SpanOf(reach);
                for (int r = 0; r < rows; ++r)
                    for (int lane = 0; lane < m_lanes; ++lane)
                    {
                        const float x = LaneX(lane);
                        const int hit = std::min(2, CountIn(r, px - x - reach, px - x + reach));
                        if (hit > 0)
                            for (int ds = -span; ds <= span; ++ds)
                                AddCost(s0 + r + ds, lane, w * float(hit) + (hit >= n ? kCatastrophe : 0.0f),
                                        animalInAir);
                    }
                // Passing within its notice wakes it: spread that risk over the slices the front is near it.
                const float perSlice = kChaseRisk * w * st.sliceDepth / (2.0f * st.animalNotice);
                for (int lane = 0; lane < m_lanes; ++lane)
                {
                    const float rel = px - LaneX(lane);
                    const auto it = std::lower_bound(m_allX.begin(), m_allX.end(), rel);
                    float d = kInf;
                    if (it != m_allX.end())
                        d = std::min(d, std::abs(*it - rel));
                    if (it != m_allX.begin())
                        d = std::min(d, std::abs(*(it - 1) - rel));
                    if (d >= st.animalNotice)
                        continue;
                    const float cost = perSlice * (1.0f - d / st.animalNotice) * (n <= 2 ? 4.0f : 1.0f);
                    for (int s = std::max(0, SliceOf(pz - st.animalNotice));
                         s <= std::min(m_slices - 1, SliceOf(pz + 1.0f)); ++s)
                        AddCost(s, lane, cost, animalInAir);
                }
                break;
            }
            case Kind::Bonus:
            {
                if (bestBlock <= 0)
                    break;
                const bool last = f.value == bestBlock;
                // Room is kept from a block to dodge; the best block counts only the skiers surely inside it.
                const float reach = f.halfWidth + st.skierRadius + (last ? -0.1f : 0.1f);
                const int s0 = SliceOf(f.z - f.halfDepth);
                for (int r = 0; r < rows; ++r)
                {
                    const int inRow = static_cast<int>(m_rows[static_cast<size_t>(r)].size());
                    if (inRow == 0)
                        continue;
                    for (int lane = 0; lane < m_lanes; ++lane)
                    {
                        const float x = LaneX(lane);
                        const int hit = CountIn(r, f.x - x - reach, f.x - x + reach);
                        // A smaller block takes the skiers that could have reached a bigger one; past the
                        // last block a skier that missed it gives nothing at all.
                        float cost = float(hit) * float(bestBlock - f.value) * blockScale;
                        if (last)
                            cost += float(inRow - hit) * float(bestBlock) * blockScale * 0.5f;
                        if (cost != 0.0f)
                            AddCost(s0 + r, lane, cost, true);
                    }
                }
                break;
            }
            case Kind::Ramp:
            case Kind::Finish:
                break;
        }
    }
}

void SteeringPlanner::Solve(float refX)
{
    const int L = m_lanes;
    const int S = m_slices;
    auto at = [L, S](int layer, int s, int lane)
    {
        return (static_cast<size_t>(layer) * static_cast<size_t>(S) + static_cast<size_t>(s)) *
                   static_cast<size_t>(L) +
               static_cast<size_t>(lane);
    };
    std::fill(m_best.begin(), m_best.end(), kInf);
    const int start = std::clamp(
        static_cast<int>(std::lround((refX + m_settings.laneLimit) / m_settings.laneStep)), 0, L - 1);
    m_best[at(0, 0, start)] = 0.0f;
    m_from[at(0, 0, start)] = -1;
    const int maxStep = std::max(
        1, static_cast<int>(std::floor(m_settings.maxSlope * m_settings.sliceDepth / m_settings.laneStep)));

    auto relax = [&](int layer, int s, int lane, float cost, int from, int flightEnd, float share)
    {
        const size_t i = at(layer, s, lane);
        if (cost < m_best[i])
        {
            m_best[i] = cost;
            m_from[i] = from;
            m_flightEnd[i] = flightEnd;
            m_flightShare[i] = share;
        }
    };
    // In the air, the flying share of the crowd passes over the flight zone; the rest meets it.
    auto airCost = [&](size_t cell, float share)
    { return m_air[cell] + (1.0f - share) * (m_ground[cell] - m_air[cell]); };

    for (int s = 0; s + 1 < S; ++s)
        for (int layer = 0; layer < 2; ++layer)
            for (int lane = 0; lane < L; ++lane)
            {
                const size_t here = at(layer, s, lane);
                const float cur = m_best[here];
                if (cur == kInf)
                    continue;
                const int from = layer * L + lane;
                for (int d = -maxStep; d <= maxStep; ++d)
                {
                    const int next = lane + d;
                    if (next < 0 || next >= L)
                        continue;
                    const size_t cell =
                        static_cast<size_t>(s + 1) * static_cast<size_t>(L) + static_cast<size_t>(next);
                    const float move = kMoveCost * float(d * d);
                    if (layer == 0)
                    {
                        const int ramp = m_takeoff[cell];
                        if (ramp >= 0)
                        {
                            const float share = m_takeoffShare[cell];
                            relax(1, s + 1, next, cur + airCost(cell, share) + move, from,
                                  m_flights[static_cast<size_t>(ramp)].endSlice, share);
                        }
                        else
                        {
                            relax(0, s + 1, next, cur + m_ground[cell] + move, from, 0, 0.0f);
                        }
                    }
                    else
                    {
                        const int end = m_flightEnd[here];
                        const float share = m_flightShare[here];
                        if (s + 1 > end)
                            relax(0, s + 1, next, cur + m_ground[cell] + move, from, 0, 0.0f);
                        else
                            relax(1, s + 1, next, cur + airCost(cell, share) + move, from, end, share);
                    }
                }
            }

    int bestLayer = 0;
    int bestLane = start;
    float best = kInf;
    for (int layer = 0; layer < 2; ++layer)
        for (int lane = 0; lane < L; ++lane)
            if (m_best[at(layer, S - 1, lane)] < best)
            {
                best = m_best[at(layer, S - 1, lane)];
                bestLayer = layer;
                bestLane = lane;
            }
    m_lineCost = best;
    for (int s = S - 1; s >= 0; --s)
    {
        m_line[static_cast<size_t>(s)] = LaneX(bestLane);
        const int from = m_from[at(bestLayer, s, bestLane)];
        if (from < 0)
            break;
        bestLayer = from / L;
        bestLane = from % L;
    }
}

float SteeringPlanner::Plan(const Crowd& crowd, const std::vector<CourseFeature>& features, bool finishPhase)
{
    if (crowd.offsets.empty())
        return 0.0f;
    m_refZ = crowd.reference.y;
    BuildRows(crowd);
    RateFeatures(crowd, features, finishPhase);
    Solve(crowd.reference.x);

    // Aim at the line one unit ahead: near enough to follow it closely, far enough not to wobble.
    const int ahead =
        std::min(m_slices - 1, std::max(1, static_cast<int>(std::lround(1.0f / m_settings.sliceDepth))));
    const float slope =
        (m_line[static_cast<size_t>(ahead)] - crowd.reference.x) / (float(ahead) * m_settings.sliceDepth);
    const float heading = Snow::Mathf::Atan(slope) * 180.0f / 3.14159265f;
    return std::clamp(heading / CourseTuning::SkierFullTurnDegrees, -1.0f, 1.0f);
}
