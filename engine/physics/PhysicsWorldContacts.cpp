// The contact half of PhysicsWorld: trigger pairs, their callbacks, and the queries.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{

std::uint32_t First(std::uint64_t key)
{
    return static_cast<std::uint32_t>(key >> 32);
}
std::uint32_t Second(std::uint64_t key)
{
    return static_cast<std::uint32_t>(key);
}

bool RayHitsBox(const Aabb& box, const Vector3& o, const Vector3& d, float maxT)
{
    float tmin = 0.0f;
    float tmax = maxT;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(d[i]) < 1e-12f)
        {
            if (o[i] < box.min[i] || o[i] > box.max[i])
                return false;
            continue;
        }
        float t1 = (box.min[i] - o[i]) / d[i];
        float t2 = (box.max[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    return true;
}

}  // namespace

bool PhysicsWorld::Resting(std::uint32_t id) const
{
    const Proxy& p = m_proxies[id];
    return p.liveIndex != kNone && m_resting[p.liveIndex];
}

void PhysicsWorld::UnrestPairs()
{
    // A body's write-back this step may have woken a resting proxy before the next sync would.
    for (std::uint32_t id : m_woken) Wake(id);
    m_woken.clear();
    if (m_restingPairs.empty() || (!m_unrestAllPairs && m_pairWokenIds.empty()))
    {
        m_unrestAllPairs = false;
        return;
    }
    const auto woken = [&](std::uint32_t id) { return (m_pairWokenBits[id >> 6] >> (id & 63)) & 1u; };
    m_keptPairs.clear();
    m_freshPairs.clear();
    for (std::uint64_t key : m_restingPairs)
        if (m_unrestAllPairs || woken(First(key)) || woken(Second(key)))
            m_freshPairs.push_back(key);
        else
            m_keptPairs.push_back(key);
    m_restingPairs.swap(m_keptPairs);
    m_newPairs.resize(m_pairs.size() + m_freshPairs.size());
    std::merge(m_pairs.begin(), m_pairs.end(), m_freshPairs.begin(), m_freshPairs.end(), m_newPairs.begin());
    m_pairs.swap(m_newPairs);
    for (std::uint32_t id : m_pairWokenIds) m_pairWokenBits[id >> 6] = 0;
    m_pairWokenIds.clear();
    m_unrestAllPairs = false;
}

void PhysicsWorld::RestPairs()
{
    // Pairs of two resting sides (debris lying in a tree's trigger) cannot change until one wakes, which
    // brings them back first (UnrestPairs): they are set aside, and a step walks only the others.
    m_keptPairs.clear();
    m_freshPairs.clear();
    for (std::uint64_t key : m_pairs)
        if (Resting(First(key)) && Resting(Second(key)))
            m_freshPairs.push_back(key);
        else
            m_keptPairs.push_back(key);
    if (m_freshPairs.empty())
        return;
    m_pairs.swap(m_keptPairs);
    m_newPairs.resize(m_restingPairs.size() + m_freshPairs.size());
    std::merge(m_restingPairs.begin(), m_restingPairs.end(), m_freshPairs.begin(), m_freshPairs.end(),
               m_newPairs.begin());
    m_restingPairs.swap(m_newPairs);
}

void PhysicsWorld::ComputePairs()
{
    UnrestPairs();
    // Pairs whose sides both stayed put keep their state; pairs with a side that moved, changed or left are
    // found again from scratch by the moved side's query.
    // The sides that moved, changed or left this step, as bits: a level's pairs are mostly debris lying
    // in triggers, and looking each side up in the proxies cost a cache miss or two a pair.
    m_changedBits.resize((m_proxies.size() + 63) / 64);
    const auto mark = [&](std::uint32_t id) { m_changedBits[id >> 6] |= std::uint64_t{1} << (id & 63); };
    const auto changed = [&](std::uint32_t id) { return (m_changedBits[id >> 6] >> (id & 63)) & 1u; };
    for (std::uint32_t id : m_moved) mark(id);
    for (std::uint32_t id : m_removed) mark(id);
    m_keptPairs.clear();
    for (std::uint64_t key : m_pairs)
        if (!changed(First(key)) && !changed(Second(key)))
            m_keptPairs.push_back(key);
    for (std::uint32_t id : m_moved) m_changedBits[id >> 6] = 0;
    for (std::uint32_t id : m_removed) m_changedBits[id >> 6] = 0;
    m_freshPairs.clear();
    for (std::uint32_t id : m_moved) QueryPairs(id);
    std::sort(m_freshPairs.begin(), m_freshPairs.end());
    m_newPairs.resize(m_keptPairs.size() + m_freshPairs.size());
    std::merge(m_keptPairs.begin(), m_keptPairs.end(), m_freshPairs.begin(), m_freshPairs.end(),
               m_newPairs.begin());

    m_exits.clear();
    m_enters.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < m_pairs.size() || j < m_newPairs.size())
    {
        if (j == m_newPairs.size() || (i < m_pairs.size() && m_pairs[i] < m_newPairs[j]))
        {
            // A pair losing a side that left the world ends silently.
            const std::uint64_t key = m_pairs[i++];
            const Proxy& a = m_proxies[First(key)];
            const Proxy& b = m_proxies[Second(key)];
            if (!a.removed && !b.removed)
                m_exits.push_back({First(key), Second(key), a.generation, b.generation});
        }
        else if (i == m_pairs.size() || m_newPairs[j] < m_pairs[i])
        {
            const std::uint64_t key = m_newPairs[j++];
            m_enters.push_back({First(key), Second(key), m_proxies[First(key)].generation,
                                m_proxies[Second(key)].generation});
        }
        else
        {
            ++i;
            ++j;
        }
    }
    m_pairs.swap(m_newPairs);

    // No pair names a removed proxy any more: its slot may be reused.
    for (std::uint32_t id : m_removed)
    {
        m_proxies[id].removed = false;
        m_free.push_back(id);
    }
    m_removed.clear();
    if (m_tick % kStepsToRestPairs == 0)
        RestPairs();
}

void PhysicsWorld::QueryPairs(std::uint32_t id)
{
    const Proxy& p = m_proxies[id];
    const unsigned mask = m_layerMasks[static_cast<size_t>(p.layer)];
    const unsigned triggers = mask & TriggerLayers();
    // A pair needs a trigger: a solid only looks at triggers.
    const unsigned solids = p.trigger ? mask & SolidLayers() : 0u;
    if ((triggers | solids) == 0)
        return;
    // A proxy in buckets sits in exactly those its extent covers, so they need not be worked out again.
    const BroadphaseGrid::Span span =
        p.range.placed && !p.range.oversize
            ? BroadphaseGrid::Span{p.range.lo, p.range.hi}
            : BroadphaseGrid::SpanOf(p.shape.bounds.min.z, p.shape.bounds.max.z);
    // The lists to look into as one set of list bits (see ListOf), in any order: the pairs found are a set.
    // A list with nothing near the span has nothing to visit.
    const std::uint64_t lists = (std::uint64_t{triggers} << 32 | solids) & m_grid.ListsNear(span);
    if (lists == 0)
        return;
    const std::uint32_t mark = NextQueryMark();
    const std::uint32_t tick = m_tick;
    Proxy* proxies = m_proxies.data();
    for (std::uint64_t bits = lists; bits != 0; bits &= bits - 1)
    {
        BroadphaseGrid::Runs runs = m_grid.Visit(std::countr_zero(bits), span);
        const std::uint32_t* ids = nullptr;
        std::uint32_t n = 0;
        while (runs.Next(ids, n))
            for (std::uint32_t j = 0; j < n; ++j)
            {
                const std::uint32_t other = ids[j];
                Proxy& q = proxies[other];
                if (q.queryMark == mark || other == id)
                    continue;
                q.queryMark = mark;
                // When both moved, the one with the lower id records the pair.
                if (q.movedTick == tick && other < id)
                    continue;
                if (q.object == p.object || !p.shape.bounds.Overlaps(q.shape.bounds) ||
                    !ShapesOverlap(p.shape, q.shape))
                    continue;
                m_freshPairs.push_back(Key(id, other));
            }
    }
}

bool PhysicsWorld::Deliverable(std::uint32_t id, std::uint32_t generation) const
{
    const Proxy& p = m_proxies[id];
    return p.collider && p.generation == generation;
}

void PhysicsWorld::Dispatch(std::vector<Event>& events, bool enter)
{
    // Callbacks may add colliders or take them out; `events` is this step's copy and is not touched by them.
    for (size_t i = 0; i < events.size(); ++i)
    {
        const Event e = events[i];
        if (!Deliverable(e.a, e.genA) || !Deliverable(e.b, e.genB))
            continue;
        (enter ? m_enterCount : m_exitCount) += 1;
        if (Deliver(e, true, enter))
            Deliver(e, false, enter);
    }
}

bool PhysicsWorld::Deliver(const Event& e, bool toA, bool enter)
{
    Collider* self = m_proxies[toA ? e.a : e.b].collider;
    Collider* other = m_proxies[toA ? e.b : e.a].collider;
    SceneObject& object = self->GetSceneObject();
    // Index loop: a callback may add components to the object.
    for (size_t i = 0; i < object.Components().size(); ++i)
    {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled())
            continue;
        try
        {
            if (enter)
                c->OnTriggerEnter(*other);
            else
                c->OnTriggerExit(*other);
        }
        catch (const std::exception& ex)
        {
            Log::Exception(ex);
        }
        // A callback that took either collider out of the world cancels the rest of this pair's calls.
        if (!Deliverable(e.a, e.genA) || !Deliverable(e.b, e.genB))
            return false;
    }
    return true;
}

// ---- Queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, unsigned layerMask)
{
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !std::isfinite(len))
        return false;
    const Vector3 d = direction / len;
    float zmin = origin.z;
    float zmax = origin.z;
    if (std::isfinite(maxDistance))
    {
        const float endZ = origin.z + d.z * maxDistance;
        zmin = std::min(zmin, endZ);
        zmax = std::max(zmax, endZ);
    }
    else if (d.z > 1e-12f)
        zmax = Physics::Infinity;
    else if (d.z < -1e-12f)
        zmin = -Physics::Infinity;
    const std::uint32_t mark = NextQueryMark();
    float best = maxDistance;
    bool found = false;
    auto test = [&](std::uint32_t id)
    {
        Proxy& q = m_proxies[id];
        if (q.queryMark == mark)
            return true;
        q.queryMark = mark;
        float t = 0.0f;
        Vector3 normal;
        if (!RayHitsBox(q.shape.bounds, origin, d, best) || !RayShape(q.shape, origin, d, best, t, normal))
            return true;
        if (!found || t < best)
        {
            best = t;
            found = true;
            hit.point = origin + d * t;
            hit.normal = normal;
            hit.distance = t;
            hit.collider = q.collider;
        }
        return true;
    };
    const BroadphaseGrid::Span span = BroadphaseGrid::SpanOf(zmin, zmax);
    // Lists with nothing near the ray have nothing to visit.
    const std::uint64_t near = m_grid.ListsNear(span);
    const unsigned solids = layerMask & static_cast<unsigned>(near);
    const unsigned triggers = layerMask & static_cast<unsigned>(near >> 32);
    for (unsigned bits = solids; bits != 0; bits &= bits - 1)
        m_grid.Query(ListOf(std::countr_zero(bits), false), span, test);
    for (unsigned bits = triggers; bits != 0; bits &= bits - 1)
        m_grid.Query(ListOf(std::countr_zero(bits), true), span, test);
    return found;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                                unsigned layerMask)
{
    size_t n = 0;
    if (results.empty())
        return 0;
    ForEachInSphere(center, radius, layerMask,
                    [&](Collider* c)
                    {
                        results[n++] = c;
                        return n < results.size();
                    });
    return static_cast<int>(n);
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                                 unsigned layerMask)
{
    out.clear();
    ForEachInSphere(center, radius, layerMask,
                    [&](Collider* c)
                    {
                        out.push_back(c);
                        return true;
                    });
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, unsigned layerMask)
{
    return ForEachInSphere(center, radius, layerMask, [](Collider*) { return false; }) > 0;
}

}  // namespace Snow
