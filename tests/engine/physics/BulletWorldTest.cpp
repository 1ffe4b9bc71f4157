#include "engine/physics/BulletSolver.h"
#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A floor and balls thrown across it that never touch one another (their mask leaves their own group
// out), stepped by a world that solves them either as Bullet's islands or as one group.
struct Balls
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    Snow::BulletSolver solver;
    Snow::BulletWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btSphereShape ballShape{0.25f};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> balls;

    explicit Balls(bool apart)
    {
        world.SetBodiesApart(apart);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 2;
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&floor, 1, 2);
        for (int i = 0; i < 8; ++i)
        {
            btVector3 inertia;
            ballShape.calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ballShape, inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion::getIdentity(),
                            btVector3(0.3f * static_cast<float>(i), 0.4f + 0.5f * static_cast<float>(i), 0));
            info.m_linearDamping = 0.6f;
            info.m_angularDamping = 0.6f;
            auto ball = std::make_unique<btRigidBody>(info);
            ball->setLinearVelocity(btVector3(static_cast<float>(i % 3) - 1.0f, 1.0f, 2.0f));
            ball->setAngularVelocity(btVector3(0, static_cast<float>(i), 1));
            world.addRigidBody(ball.get(), 2, 1);
            balls.push_back(std::move(ball));
        }
    }
    ~Balls()
    {
        for (auto& ball : balls) world.removeRigidBody(ball.get());
        world.removeCollisionObject(&floor);
    }
    void Step() { world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f); }
};
}  // namespace

// Bodies that cannot touch one another each make an island of their own; solved as one group they must
// bounce, roll and fall asleep exactly as Bullet's islands do.
TEST(BulletWorld, BodiesApartSolvedAsOneGroupMoveAndSleepAsTheirOwnIslands)
{
    Balls islands(false);
    Balls group(true);
    int asleep = 0;
    for (int step = 0; step < 400; ++step)
    {
        islands.Step();
        group.Step();
        for (size_t i = 0; i < islands.balls.size(); ++i)
        {
            const btRigidBody& a = *islands.balls[i];
            const btRigidBody& b = *group.balls[i];
            ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "ball " << i << " step " << step;
            ASSERT_NEAR(a.getWorldTransform().getOrigin().distance(b.getWorldTransform().getOrigin()), 0.0f,
                        1e-5f)
                << "ball " << i << " step " << step;
        }
    }
    for (const auto& ball : group.balls)
    {
        EXPECT_NEAR(ball->getWorldTransform().getOrigin().y(), 0.25f, 0.02f);
        asleep += ball->isActive() ? 0 : 1;
    }
    EXPECT_EQ(asleep, static_cast<int>(group.balls.size()));
}
