#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <memory>
#include <vector>

class btHashedOverlappingPairCache;

namespace Snow
{

/// Bullet's broadphase for the bridge: dynamic bodies in one bounding-volume tree, solids (static and
/// kinematic objects) in another. Boxes are fattened and stretched ahead of their motion as Bullet's own
/// tree broadphase does, and an object looks for new pairs only when it leaves its fattened box. Two solids
/// are never a pair, so a solid looks only among the bodies; a body looks among the other bodies only
/// while `SetBodiesMeet(true)`. Knocked-out parts never meet one another, and searching a tree full of
/// them (a few hundred, bunched together) for nothing was most of the broadphase's work.
class BodyBroadphase : public btBroadphaseInterface
{
public:
    BodyBroadphase();
    ~BodyBroadphase() override;
    BodyBroadphase(const BodyBroadphase&) = delete;
    BodyBroadphase& operator=(const BodyBroadphase&) = delete;

    /// Whether two bodies may ever be a pair. Set it before a body that could meet another is added: only
    /// then does a body look for pairs among the other bodies.
    void SetBodiesMeet(bool meet) { m_bodiesMeet = meet; }
    bool BodiesMeet() const { return m_bodiesMeet; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    /// Drops the pairs whose fattened boxes no longer overlap.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override;
    const btOverlappingPairCache* getOverlappingPairCache() const override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy : btBroadphaseProxy
    {
        btDbvtNode* leaf = nullptr;
        bool body = false;
    };

    btDbvt& TreeOf(const Proxy& p) { return p.body ? m_bodies : m_solids; }
    void FindPairs(Proxy& p);
    // Calls visit(proxy) for every leaf of `tree` whose box overlaps `volume`.
    template <typename F>
    void Visit(const btDbvt& tree, const btDbvtVolume& volume, F&& visit);

    btDbvt m_bodies;
    btDbvt m_solids;
    std::unique_ptr<btHashedOverlappingPairCache> m_pairs;
    // Every proxy made, for reuse once destroyed (objects come and go in play).
    std::vector<Proxy*> m_proxies;
    std::vector<Proxy*> m_freeProxies;
    std::vector<const btDbvtNode*> m_stack;
    int m_nextId = 1;
    bool m_bodiesMeet = true;
    // Set when a box was refitted: only then can a pair have come apart.
    bool m_moved = false;
};

}  // namespace Snow
