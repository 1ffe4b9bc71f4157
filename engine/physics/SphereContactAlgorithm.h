#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace Snow
{

/// Bullet contact between a sphere and a sphere, a box or a capsule, in closed form, keeping one point.
/// Knocked-out parts are spheres meeting the ground (boxes), tree trunks (capsules) and one another.
/// Bullet's own algorithms for these pairs keep the points of earlier steps in the pair's manifold while
/// they stay close, so a rolling part was solved against two or three points for its one true contact;
/// here the point found this step replaces the others (keeping its warm start when it matches one). The
/// box is Bullet's rounded one (its core, rounded by its margin), as Bullet's own sphere-box test sees it.
class SphereContactAlgorithm : public btActivatingCollisionAlgorithm
{
public:
    SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1, bool swapped);
    ~SphereContactAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Makes the algorithm for a pair whose first object is the sphere, or (swapped) the second.
    struct CreateFunc : btCollisionAlgorithmCreateFunc
    {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* m_manifold = nullptr;
    bool m_swapped = false;
};

}  // namespace Snow
