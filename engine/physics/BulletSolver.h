#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <algorithm>

namespace Snow
{

/// Bullet's sequential-impulse solver, whose pool of solver bodies can be made to grow by doubling. Bullet
/// sizes it to each group exactly, so a group of every awake body re-allocated it at each new high while
/// the crowd of knocked-out parts grew.
class BulletSolver : public btSequentialImpulseConstraintSolver
{
public:
    /// Room for a group of `bodies` bodies (and the one that stands for every solid).
    void ReserveBodies(int bodies)
    {
        const int needed = bodies + 1;
        if (m_tmpSolverBodyPool.capacity() < needed)
            m_tmpSolverBodyPool.reserve(std::max(needed, 2 * m_tmpSolverBodyPool.capacity()));
    }
};

}  // namespace Snow
