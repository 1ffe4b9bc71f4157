#include "engine/physics/BulletWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Snow
{

void BulletWorld::createPredictiveContacts(btScalar timeStep)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0))
        {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    // Without a threshold Bullet's pass makes no contact and only resets each body's hit fraction, so this
    // leaves every body exactly as it would.
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

}  // namespace Snow
