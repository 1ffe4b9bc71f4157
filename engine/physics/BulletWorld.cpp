#include "engine/physics/BulletWorld.h"

#include "engine/physics/BulletSolver.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Snow
{

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, BulletSolver* solver,
                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), m_solver(solver)
{
}

void BulletWorld::predictUnconstraintMotion(btScalar timeStep)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject())
            continue;
        // Undamped, Bullet's damping scales both velocities by pow(1, dt), which is exactly 1.
        if (body->getLinearDamping() != btScalar(0) || body->getAngularDamping() != btScalar(0))
            body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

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
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

void BulletWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    if (!m_bodiesApart || getNumConstraints() > 0)
    {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    btDispatcher* dispatcher = getDispatcher();
    // Bullet's own sleep and wake decisions, island by island (each island one body here).
    m_islandManager->buildIslands(dispatcher, this);
    // The islands Bullet would solve: each awake body, with the contacts that need a response. A contact
    // has one body and a solid, and belongs to that body's island. The rows of different bodies never
    // share a body that moves, so one group solves each body exactly as its own island would.
    m_solveBodies.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && body->isActive())
            m_solveBodies.push_back(body);
    }
    m_solveManifolds.resize(0);
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const btCollisionObject* body = a->isStaticOrKinematicObject() ? b : a;
        if (body->isActive() && !body->isStaticOrKinematicObject() && dispatcher->needsResponse(a, b))
            m_solveManifolds.push_back(manifold);
    }
    m_solver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
    m_solver->ReserveBodies(m_solveBodies.size());
    if (m_solveBodies.size() > 0)
        m_solver->solveGroup(&m_solveBodies[0], m_solveBodies.size(),
                             m_solveManifolds.size() > 0 ? &m_solveManifolds[0] : nullptr,
                             m_solveManifolds.size(), nullptr, 0, solverInfo, m_debugDrawer, dispatcher);
    m_solver->allSolved(solverInfo, m_debugDrawer);
}

}  // namespace Snow
