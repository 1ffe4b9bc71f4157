#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Snow
{

/// Bullet's dynamics world, less a pass this game never needs. Each step Bullet integrates every awake
/// body once more to look for fast movers' predictive contacts, which only bodies given a continuous
/// collision threshold get; no body here has one, so that pass is skipped while none does.
class BulletWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace Snow
