#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

class btPersistentManifold;

namespace Snow
{

class BulletSolver;

/// Bullet's dynamics world, less work this game never needs.
///
/// The engine damps velocities itself, so Bullet's own damping (two powers per body per step) is skipped
/// for a body whose damping is zero, where it would multiply by exactly one. Bodies here never use
/// Bullet's "additional damping".
/// Each step Bullet integrates every awake body once more to look for fast movers' predictive contacts,
/// which only bodies given a continuous-collision threshold get; none here has one, so that pass is
/// skipped while none does. And while no two bodies can touch (`SetBodiesApart`) and no joint exists,
/// every simulation island is one body and the solids it touches: the awake ones are then solved as one
/// group, without Bullet sorting the contacts into islands and batching them again.
class BulletWorld : public btDiscreteDynamicsWorld
{
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, BulletSolver* solver,
                btCollisionConfiguration* config);

    /// Whether no body can be in contact with another body.
    void SetBodiesApart(bool apart) { m_bodiesApart = apart; }

    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    BulletSolver* m_solver;
    btAlignedObjectArray<btCollisionObject*> m_solveBodies;
    btAlignedObjectArray<btPersistentManifold*> m_solveManifolds;
    bool m_bodiesApart = false;
};

}  // namespace Snow
