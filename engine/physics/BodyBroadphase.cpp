#include "engine/physics/BodyBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace Snow
{

namespace
{
// Bullet's tree broadphase fattens a box by this margin and, while it moves, stretches it ahead of its
// motion by half its size (`m_prediction` 1): flying parts leave their boxes a few times less often.
constexpr btScalar kMargin = btScalar(0.05);
constexpr btScalar kPrediction = btScalar(1);
}  // namespace

BodyBroadphase::BodyBroadphase() : m_pairs(std::make_unique<btHashedOverlappingPairCache>())
{
    // A search's stack holds about one node per level of a tree: this is room for trees far deeper than
    // play's, so a new peak of flying parts does not grow it mid-play.
    m_stack.reserve(128);
}

BodyBroadphase::~BodyBroadphase()
{
    // The world removes its objects (and so their pairs) before the broadphase goes.
    for (Proxy* p : m_proxies) delete p;
}

template <typename F>
void BodyBroadphase::Visit(const btDbvt& tree, const btDbvtVolume& volume, F&& visit)
{
    if (!tree.m_root)
        return;
    m_stack.clear();
    m_stack.push_back(tree.m_root);
    while (!m_stack.empty())
    {
        const btDbvtNode* n = m_stack.back();
        m_stack.pop_back();
        if (!Intersect(n->volume, volume))
            continue;
        if (n->isinternal())
        {
            m_stack.push_back(n->childs[0]);
            m_stack.push_back(n->childs[1]);
        }
        else
            visit(*static_cast<Proxy*>(n->data));
    }
}

void BodyBroadphase::FindPairs(Proxy& p)
{
    // The pair cache's filter decides what a pair is; solids never pair with solids.
    auto add = [&](Proxy& other)
    {
        if (&other != &p)
            m_pairs->addOverlappingPair(&p, &other);
    };
    const btDbvtVolume& volume = p.leaf->volume;
    if (!p.body || m_bodiesMeet)
        Visit(m_bodies, volume, add);
    if (p.body)
        Visit(m_solids, volume, add);
}

btBroadphaseProxy* BodyBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                               int shapeType, void* userPtr, int collisionFilterGroup,
                                               int collisionFilterMask, btDispatcher*)
{
    Proxy* p = nullptr;
    if (!m_freeProxies.empty())
    {
        p = m_freeProxies.back();
        m_freeProxies.pop_back();
    }
    else
    {
        p = new Proxy();
        m_proxies.push_back(p);
    }
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->m_uniqueId = m_nextId++;
    (void)shapeType;
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    p->body = object && !object->isStaticOrKinematicObject();
    p->leaf = TreeOf(*p).insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    FindPairs(*p);
    return p;
}

void BodyBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    auto* p = static_cast<Proxy*>(proxy);
    TreeOf(*p).remove(p->leaf);
    p->leaf = nullptr;
    m_pairs->removeOverlappingPairsContainingProxy(p, dispatcher);
    p->m_clientObject = nullptr;
    m_freeProxies.push_back(p);
}

void BodyBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*)
{
    auto* p = static_cast<Proxy*>(proxy);
    btDbvt& tree = TreeOf(*p);
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool refitted = true;
    if (Intersect(p->leaf->volume, box))
    {
        // Moving: Bullet's tree broadphase's own rule, the box stretched the way it went.
        const btVector3 delta = aabbMin - p->m_aabbMin;
        btVector3 velocity((p->m_aabbMax - p->m_aabbMin) / 2 * kPrediction);
        for (int i = 0; i < 3; ++i)
            if (delta[i] < 0)
                velocity[i] = -velocity[i];
        refitted = tree.update(p->leaf, box, velocity, kMargin);
    }
    else
        tree.update(p->leaf, box);  // Teleported.
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    if (refitted)
    {
        m_moved = true;
        FindPairs(*p);
    }
}

void BodyBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const
{
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void BodyBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                             btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                             const btVector3& aabbMax)
{
    // The objects whose boxes meet the box swept by the ray's own box; the callback tests the shapes.
    btVector3 lo = rayFrom;
    btVector3 hi = rayFrom;
    lo.setMin(rayTo);
    hi.setMax(rayTo);
    const btDbvtVolume swept = btDbvtVolume::FromMM(lo + aabbMin, hi + aabbMax);
    auto visit = [&](Proxy& p) { rayCallback.process(&p); };
    Visit(m_bodies, swept, visit);
    Visit(m_solids, swept, visit);
}

void BodyBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                              btBroadphaseAabbCallback& callback)
{
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    auto visit = [&](Proxy& p) { callback.process(&p); };
    Visit(m_bodies, box, visit);
    Visit(m_solids, box, visit);
}

void BodyBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    // One leaf a step reinserted keeps the trees from degrading as their objects wander, as Bullet does.
    m_bodies.optimizeIncremental(1);
    m_solids.optimizeIncremental(1);
    if (!m_moved)
        return;
    m_moved = false;
    btBroadphasePairArray& pairs = m_pairs->getOverlappingPairArray();
    for (int i = 0; i < pairs.size();)
    {
        auto* a = static_cast<Proxy*>(pairs[i].m_pProxy0);
        auto* b = static_cast<Proxy*>(pairs[i].m_pProxy1);
        // A removal moves the last pair into this place, so the index stays.
        if (!Intersect(a->leaf->volume, b->leaf->volume))
            m_pairs->removeOverlappingPair(a, b, dispatcher);
        else
            ++i;
    }
}

btOverlappingPairCache* BodyBroadphase::getOverlappingPairCache()
{
    return m_pairs.get();
}

const btOverlappingPairCache* BodyBroadphase::getOverlappingPairCache() const
{
    return m_pairs.get();
}

void BodyBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const
{
    btDbvtVolume bounds;
    if (m_bodies.m_root && m_solids.m_root)
        Merge(m_bodies.m_root->volume, m_solids.m_root->volume, bounds);
    else if (m_bodies.m_root)
        bounds = m_bodies.m_root->volume;
    else if (m_solids.m_root)
        bounds = m_solids.m_root->volume;
    else
        bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace Snow
