#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace SnowTest
{

using namespace Snow;

class ParticleSystemTest : public EngineTest
{
protected:
    ParticleSystem* MakeSystem(float rate)
    {
        SceneObject* o = GetScene().CreateObject("Effect");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Settings().lifetimeMin = ps->Settings().lifetimeMax = 10.0f;
        ps->Settings().maxParticles = 1000;
        ps->Emission().SetRateOverTime(rate);
        ps->Play();
        return ps;
    }
    // A one-shot burst of 8 that lasts half a second and switches its object off when done.
    ParticleSystem* MakeFinishingBurst()
    {
        ParticleSystem* ps = MakeSystem(0.0f);
        ps->Settings().looping = false;
        ps->Settings().duration = 0.2f;
        ps->Settings().lifetimeMin = ps->Settings().lifetimeMax = 0.5f;
        ps->Settings().stopAction = ParticleStopAction::Disable;
        ps->Emission().AddBurst({0.0f, 8});
        ps->Play();
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond)
{
    struct Case
    {
        float rate;
        float seconds;
        int expected;
    };
    const Case cases[] = {{30.0f, 1.0f, 30}, {12.5f, 2.0f, 25}, {0.0f, 1.0f, 0}, {-20.0f, 1.0f, 0}};
    for (const Case& c : cases)
    {
        ParticleSystem* ps = MakeSystem(c.rate);
        for (int i = 0; i < 60 * static_cast<int>(c.seconds); ++i) ps->Simulate(1.0f / 60.0f);
        EXPECT_NEAR(ps->EmittedTotal(), c.expected, 1) << "rate " << c.rate;
        EXPECT_EQ(ps->ParticleCount(), static_cast<int>(ps->EmittedTotal()));
    }
}

TEST_F(ParticleSystemTest, EmissionSettingsTakenOnceStillDriveTheSystem)
{
    ParticleSystem* ps = MakeSystem(0.0f);
    ParticleEmission emission = ps->Emission();
    emission.SetRateOverTime(60.0f);
    EXPECT_FLOAT_EQ(ps->Emission().RateOverTime(), 60.0f);
    for (int i = 0; i < 30; ++i) ps->Simulate(1.0f / 60.0f);
    EXPECT_NEAR(ps->EmittedTotal(), 30, 1);
    emission.SetEnabled(false);
    for (int i = 0; i < 30; ++i) ps->Simulate(1.0f / 60.0f);
    EXPECT_NEAR(ps->EmittedTotal(), 30, 1);
}

TEST_F(ParticleSystemTest, BurstsRepeatEachCycleAndThePoolCapsTheCount)
{
    ParticleSystem* ps = MakeSystem(0.0f);
    ps->Settings().duration = 0.5f;
    ps->Settings().maxParticles = 25;
    ps->Emission().AddBurst({0.0f, 10});
    ps->Play();
    for (int i = 0; i < 70; ++i)  // three cycles begin; the pool is full after the third burst
        ps->Simulate(1.0f / 60.0f);
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_EQ(ps->EmittedTotal(), 25);
}

TEST_F(ParticleSystemTest, ParticlesAgeOutAndAFinishedEffectSwitchesItsObjectOff)
{
    ParticleSystem* ps = MakeFinishingBurst();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 8);
    EXPECT_TRUE(ps->IsAlive());
    for (int i = 0; i < 3; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->GetSceneObject().ActiveSelf()) << "still showing particles";
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->GetSceneObject().ActiveSelf());
    // Switched on again from its pool, it plays from the start.
    ps->GetSceneObject().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, GravityPullsWorldSpaceParticlesDown)
{
    ParticleSystem* ps = MakeSystem(0.0f);
    ps->Settings().gravity = 1.0f;
    ps->Settings().speedMin = ps->Settings().speedMax = 0.0f;
    ps->GetTransform().SetPosition({3, 5, 7});
    ps->Emit(4);
    ps->Simulate(0.5f);
    ps->GetTransform().SetPosition({100, 100, 100});
    for (const auto& p : ps->Particles())
        if (&p - ps->Particles().data() < ps->ParticleCount())
        {
            EXPECT_LT(p.position.y, 5.0f - 1.0f);
            EXPECT_NEAR(p.position.x, 3.0f, 0.2f);
        }
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

// Culling takes the cost out of a looping spray nobody waits for, and leaves an effect whose end matters
// (one that switches its pooled object off) to finish exactly when an unculled twin does.
TEST_F(ParticleSystemTest, CullingStopsALoopingSprayButNotAnEffectWhoseEndMatters)
{
    ParticleSystem* spray = MakeSystem(30.0f);
    RunFrames(30);
    ASSERT_GT(spray->ParticleCount(), 0);
    spray->SetCulled(true);
    RunFrames(1);
    EXPECT_EQ(spray->ParticleCount(), 0);
    const std::int64_t emitted = spray->EmittedTotal();
    RunFrames(30);
    EXPECT_EQ(spray->EmittedTotal(), emitted);
    spray->SetCulled(false);
    RunFrames(30);
    EXPECT_GT(spray->ParticleCount(), 0);

    ParticleSystem* effects[2] = {MakeFinishingBurst(), MakeFinishingBurst()};
    effects[1]->SetCulled(true);
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrames(1);
        ASSERT_EQ(effects[0]->GetSceneObject().ActiveSelf(), effects[1]->GetSceneObject().ActiveSelf())
            << "frame " << frame;
    }
    EXPECT_FALSE(effects[1]->GetSceneObject().ActiveSelf());
}

// A system with nothing left to do leaves the frame's ticks; what calls on it again must find it running
// exactly as before, and the drawn count must follow every system however they come and go.
TEST_F(ParticleSystemTest, AFinishedSystemRestsUntilCalledOnAndTheDrawnCountFollows)
{
    ParticleSystem* ps = MakeSystem(0.0f);
    ps->Settings().looping = false;
    ps->Settings().duration = 0.2f;
    ps->Settings().lifetimeMin = ps->Settings().lifetimeMax = 0.1f;
    ps->Emission().AddBurst({0.0f, 5});
    ps->Play();
    RunFrames(60);
    ASSERT_FALSE(ps->IsAlive());
    ps->Emit(3);
    RunFrames(1);
    ASSERT_EQ(ps->ParticleCount(), 3);
    EXPECT_GT(ps->Particles()[0].age, 0.0f) << "emitted particles age in the next frame";
    RunFrames(60);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    RunFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 5) << "played again, it bursts again";

    ParticleSystem* others[3] = {MakeSystem(20.0f), MakeSystem(40.0f), MakeSystem(60.0f)};
    RunFrames(10);
    GetScene().DestroyImmediate(&others[0]->GetSceneObject());
    others[2]->SetCulled(true);
    RunFrames(2);
    const RenderStats& stats = GetScene().GetSystem<RenderSystem>().Stats();
    EXPECT_GT(others[1]->ParticleCount(), 0);
    EXPECT_EQ(stats.particles, ps->ParticleCount() + others[1]->ParticleCount());
}

}  // namespace SnowTest
