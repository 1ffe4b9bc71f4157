#include "tests/engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace Snow;
using PhysicsTest::Recorder;
using Calls = std::vector<std::string>;

namespace
{
class TriggerPairs : public PhysicsTest::PhysicsTestBase
{
};
}  // namespace

TEST_F(TriggerPairs, AMoverPassingATriggerSendsOneEnterAndOneExitToBothSides)
{
    SphereCollider* gate = Sphere("gate", {0, 0, 10}, 1.0f, true);
    SphereCollider* skier = Sphere("skier", {0, 0, 0}, 0.4f, false);
    Recorder* gateLog = Record(gate);
    Recorder* skierLog = Record(skier);

    for (float z = 0.0f; z <= 20.0f; z += 0.26f)
    {
        MoveTo(skier, {0, 0, z});
        Step();
    }
    EXPECT_EQ(gateLog->calls, (Calls{"enter:skier", "exit:skier"}));
    EXPECT_EQ(skierLog->calls, (Calls{"enter:gate", "exit:gate"}));
    EXPECT_EQ(World().PairCount(), 0);
}

TEST_F(TriggerPairs, TwoCollidersMovingInTheSameStepsMeetOnce)
{
    SphereCollider* left = Sphere("left", {-5, 0, 0}, 0.5f, true);
    SphereCollider* right = Sphere("right", {5, 0, 0}, 0.5f, true);
    Recorder* leftLog = Record(left);
    Recorder* rightLog = Record(right);
    for (float x = -5.0f; x <= 5.0f; x += 0.25f)
    {
        MoveTo(left, {x, 0, 0});
        MoveTo(right, {-x, 0, 0});
        Step();
    }
    EXPECT_EQ(leftLog->calls, (Calls{"enter:right", "exit:right"}));
    EXPECT_EQ(rightLog->calls, (Calls{"enter:left", "exit:left"}));
}

TEST_F(TriggerPairs, PairsNeedATriggerAndTwoObjects)
{
    struct Case
    {
        bool firstTrigger;
        bool secondTrigger;
        bool sameObject;
        bool pairs;
    };
    const Case cases[] = {
        {true, false, false, true},
        {true, true, false, true},
        {false, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SphereCollider* a = Sphere("a", {0, 0, 0}, 1.0f, c.firstTrigger);
        Collider* b = nullptr;
        if (c.sameObject)
        {
            auto* s = a->GetSceneObject().AddComponent<SphereCollider>();
            s->SetIsTrigger(c.secondTrigger);
            b = s;
        }
        else
            b = Sphere("b", {0.5f, 0, 0}, 1.0f, c.secondTrigger);
        Recorder* log = Record(a);
        Step();
        EXPECT_EQ(log->calls.size(), c.pairs ? 1u : 0u) << c.firstTrigger << c.secondTrigger << c.sameObject;
        a->GetSceneObject().SetActive(false);
        b->GetSceneObject().SetActive(false);
        Step();
    }
}

TEST_F(TriggerPairs, ShapesPairOnlyWhenTheyReallyTouch)
{
    // Each case overlaps in bounding boxes; only the exact test tells them apart.
    BoxCollider* box = Box("box", {0, 0, 0}, {2, 2, 2}, true);
    box->GetTransform().SetEulerAngles({0, 45, 0});
    SphereCollider* nearCorner = Sphere("sphere", {1.2f, 0, 1.2f}, 0.3f, false);
    auto* capsule = Object("capsule", {-1.0f, 0, 1.0f})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(3.0f);
    Recorder* log = Record(box);
    Step();
    // Turned 45 degrees, the box's faces look along the diagonals, at distance 1 from its centre.
    EXPECT_TRUE(log->calls.empty());

    MoveTo(nearCorner, {0.8f, 0, 0.8f});
    MoveTo(capsule, {-0.85f, 0, 0.85f});
    Step();
    EXPECT_EQ(log->calls, (Calls{"enter:sphere", "enter:capsule"}));
}

TEST_F(TriggerPairs, LayersThatIgnoreEachOtherNeverPairAndAnIgnoreSetLaterEndsThePair)
{
    Physics::IgnoreLayerCollision(8, 8);
    SphereCollider* a = Sphere("a", {0, 0, 0}, 1.0f, true, 8);
    SphereCollider* b = Sphere("b", {0.5f, 0, 0}, 1.0f, true, 8);
    SphereCollider* tree = Sphere("tree", {0, 0, 0.5f}, 1.0f, true, 9);
    Recorder* treeLog = Record(tree);
    Recorder* aLog = Record(a);
    Step();
    EXPECT_EQ(aLog->calls, (Calls{"enter:tree"}));
    EXPECT_EQ(treeLog->calls, (Calls{"enter:a", "enter:b"}));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));

    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    Step();
    EXPECT_EQ(treeLog->calls, (Calls{"enter:a", "enter:b", "exit:a", "exit:b"}));
    EXPECT_EQ(World().PairCount(), 0);
    (void)b;
}

TEST_F(TriggerPairs, ChangingAnObjectsLayerReevaluatesItsPairs)
{
    Physics::IgnoreLayerCollision(8, 9);
    SphereCollider* skier = Sphere("skier", {0, 0, 0}, 0.5f, true, 8);
    Recorder* log = Record(Sphere("rescue", {0.5f, 0, 0}, 0.5f, true, 9));
    Step();
    EXPECT_TRUE(log->calls.empty());
    skier->GetSceneObject().SetLayer(10);
    Step();
    EXPECT_EQ(log->calls, (Calls{"enter:skier"}));
}

TEST_F(TriggerPairs, LeavingTheWorldSendsNoExitAndRejoiningEntersAgain)
{
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1.0f, true);
    Recorder* gateLog = Record(gate);
    auto* parent = Object("crowd", {0, 0, 0});
    SphereCollider* skier = Sphere("skier", {0, 0, 0}, 0.4f, false);
    skier->GetTransform().SetParent(&parent->GetTransform());
    Step();
    ASSERT_EQ(gateLog->calls, (Calls{"enter:skier"}));
    const int colliders = World().ColliderCount();

    skier->SetEnabled(false);
    Step();
    EXPECT_FALSE(skier->IsInWorld());
    EXPECT_EQ(World().ColliderCount(), colliders - 1);
    skier->SetEnabled(true);
    Step();
    EXPECT_EQ(gateLog->calls, (Calls{"enter:skier", "enter:skier"}));

    parent->SetActive(false);
    Step();
    EXPECT_FALSE(skier->IsInWorld());
    std::vector<Collider*> found;
    Physics::OverlapSphere({0, 0, 0}, 0.1f, found);
    EXPECT_EQ(found, (std::vector<Collider*>{gate}));
    parent->SetActive(true);
    Step();
    EXPECT_EQ(gateLog->calls, (Calls{"enter:skier", "enter:skier", "enter:skier"}));
}

TEST_F(TriggerPairs, ACallbackThatDeactivatesOrMovesObjectsDoesNotBreakTheDispatch)
{
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1.0f, true);
    SphereCollider* first = Sphere("first", {0, 0, 0.1f}, 0.3f, false);
    SphereCollider* pooled = Sphere("pooled", {0, 0, 0.2f}, 0.3f, false);
    SphereCollider* moved = Sphere("moved", {0, 0, 0.3f}, 0.3f, false);
    SphereCollider* self = Sphere("self", {0, 0, 0.4f}, 0.3f, false);
    SphereCollider* switched = Sphere("switched", {0, 0, 0.5f}, 0.3f, false);
    Recorder* gateLog = Record(gate);
    Recorder* pooledLog = Record(pooled);
    Recorder* selfLog = Record(self);
    Recorder* switchedLog = Record(switched);
    auto* newcomerObject = Object("newcomer", {0, 0, 0});
    newcomerObject->SetActive(false);
    newcomerObject->AddComponent<SphereCollider>()->SetRadius(0.3f);
    gateLog->onEnter = [&](Collider& other)
    {
        if (&other == first)
        {
            // Pool one object, move another far away, reparent it, and bring a new one into the gate.
            pooled->GetSceneObject().SetActive(false);
            MoveTo(moved, {0, 0, 100});
            moved->GetTransform().SetParent(&first->GetTransform());
            newcomerObject->SetActive(true);
        }
        if (&other == self)
            self->GetSceneObject().SetActive(false);
        if (&other == switched)
            switched->SetEnabled(false);
    };
    Step();
    // The pooled object's pair is dropped; the moved one still enters now (it overlapped when the step ran).
    EXPECT_EQ(gateLog->calls, (Calls{"enter:first", "enter:moved", "enter:self", "enter:switched"}));
    EXPECT_TRUE(pooledLog->calls.empty());
    // Objects whose collider left the world in the gate's callback hear nothing of that pair.
    EXPECT_TRUE(selfLog->calls.empty());
    EXPECT_TRUE(switchedLog->calls.empty());

    Step();
    EXPECT_EQ(gateLog->calls, (Calls{"enter:first", "enter:moved", "enter:self", "enter:switched",
                                     "exit:moved", "enter:newcomer"}));
    pooled->GetSceneObject().SetActive(true);
    Step();
    EXPECT_EQ(gateLog->calls.back(), "enter:pooled");
}

TEST_F(TriggerPairs, AnExceptionInACallbackIsLoggedAndTheRestStillRun)
{
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1.0f, true);
    Recorder* gateLog = Record(gate);
    Sphere("a", {0, 0, 0.1f}, 0.3f, false);
    Sphere("b", {0, 0, 0.2f}, 0.3f, false);
    gateLog->onEnter = [](Collider& other)
    {
        if (other.GetSceneObject().GetName() == "a")
            throw std::runtime_error("boom");
    };
    Step();
    EXPECT_EQ(gateLog->calls, (Calls{"enter:a", "enter:b"}));
    EXPECT_GE(m_log.Count(LogLevel::Error), 1);
}

TEST_F(TriggerPairs, DisabledComponentsHearNothingAndTheEngineFrameDeliversInPhysicsTicks)
{
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1.0f, true);
    Recorder* on = Record(gate);
    Recorder* off = Record(gate);
    off->SetEnabled(false);
    Sphere("skier", {0, 0, 0.5f}, 0.3f, false);
    RunFrames(3);
    EXPECT_EQ(on->calls, (Calls{"enter:skier"}));
    EXPECT_TRUE(off->calls.empty());
}

TEST_F(TriggerPairs, ColliderShapeChangesAndDestroyAreSeen)
{
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1.0f, true);
    Recorder* log = Record(gate);
    SphereCollider* skier = Sphere("skier", {0, 0, 2.0f}, 0.4f, false);
    Step();
    EXPECT_TRUE(log->calls.empty());
    skier->SetRadius(1.5f);
    Step();
    EXPECT_EQ(log->calls, (Calls{"enter:skier"}));
    skier->SetCenter({0, 0, 5});
    Step();
    EXPECT_EQ(log->calls, (Calls{"enter:skier", "exit:skier"}));
    skier->SetCenter({0, 0, 0});
    Step();
    GetScene().DestroyImmediate(&skier->GetSceneObject());
    Step();
    EXPECT_EQ(log->calls, (Calls{"enter:skier", "exit:skier", "enter:skier"}));
    EXPECT_EQ(World().PairCount(), 0);
}

// Colliders that lie still for a while leave the step's sync to their transform's watch; whatever wakes one
// must be seen in the very step after it, as if it had never rested.
TEST_F(TriggerPairs, AColliderLongAtRestIsSeenTheStepAfterAnythingChangesIt)
{
    Physics::IgnoreLayerCollision(8, 9);
    struct Case
    {
        const char* name;
        float holderZ;
        float debrisZ;
        std::function<void(SphereCollider& debris, SceneObject& holder)> wake;
    };
    // Each change brings the debris (radius 0.5) into the gate at z = 10 (layer 9).
    const Case cases[] = {
        {"moved", 5, 0, [](SphereCollider& d, SceneObject&) { d.GetTransform().SetPosition({0, 0, 10}); }},
        {"its parent moved", 5, 0, [](SphereCollider&, SceneObject& h) { h.GetTransform().SetPosition({0, 0, 15}); }},
        {"its parent turned", 5, 0,
         [](SphereCollider&, SceneObject& h) { h.GetTransform().SetRotation(EulerToQuaternion({0, 180, 0})); }},
        {"its parent scaled", 20, 0,
         [](SphereCollider&, SceneObject& h) { h.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"grew", 5, 0, [](SphereCollider& d, SceneObject&) { d.SetRadius(9.5f); }},
        {"changed layer", 5, 10, [](SphereCollider& d, SceneObject&) { d.GetSceneObject().SetLayer(10); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* holder = Object("holder", {0, 0, c.holderZ});
        SceneObject* part = GetScene().CreateObject("debris", &holder->GetTransform());
        part->GetTransform().SetPosition({0, 0, c.debrisZ});
        // Layer 8 ignores the gate's, so only the layer case lies in the gate from the start.
        part->SetLayer(std::string_view(c.name) == "changed layer" ? 8 : 10);
        auto* debris = part->AddComponent<SphereCollider>();
        debris->SetRadius(0.5f);
        Recorder* log = Record(Sphere("gate", {0, 0, 10}, 1.0f, true, 9));
        Step(120);
        ASSERT_TRUE(log->calls.empty());
        c.wake(*debris, *holder);
        Step();
        EXPECT_EQ(log->calls, (Calls{"enter:debris"}));
        // Back to rest, and a second change after another long stillness is seen as well.
        Step(120);
        holder->GetTransform().SetPosition({0, 0, 200});
        Step();
        EXPECT_EQ(log->calls, (Calls{"enter:debris", "exit:debris"}));
        GetScene().DestroyImmediate(holder);
        GetScene().DestroyImmediate(&log->GetSceneObject());
        Step();
    }
}

// Among long runs of resting colliders (a level's debris), whichever one is woken is seen the step after,
// wherever it sits in the run.
TEST_F(TriggerPairs, AmongManyRestingCollidersTheOneWokenIsSeen)
{
    std::vector<SphereCollider*> debris;
    for (int i = 0; i < 37; ++i)
        debris.push_back(Sphere("debris" + std::to_string(i), {0, 0, 100.0f + 3.0f * static_cast<float>(i)}, 0.5f,
                                false, 10));
    Recorder* log = Record(Sphere("gate", {0, 0, 10}, 1.0f, true, 9));
    Step(120);
    for (int k : {0, 7, 8, 9, 15, 16, 31, 36})
    {
        SCOPED_TRACE(k);
        log->calls.clear();
        const Vector3 home = debris[static_cast<size_t>(k)]->GetTransform().Position();
        debris[static_cast<size_t>(k)]->GetTransform().SetPosition({0, 0, 10});
        Step();
        EXPECT_EQ(log->calls, (Calls{"enter:debris" + std::to_string(k)}));
        debris[static_cast<size_t>(k)]->GetTransform().SetPosition(home);
        Step(120);
    }
}

// A pair whose two sides lie still is set aside from the step's pair search; it must end exactly as one
// that was searched every step would.
TEST_F(TriggerPairs, APairOfTwoRestingSidesEndsAsAnyOther)
{
    struct Case
    {
        const char* name;
        std::function<void(SphereCollider& debris)> end;
        Calls calls;
    };
    const Case cases[] = {
        {"moved out", [](SphereCollider& d) { d.GetTransform().SetPosition({0, 0, 50}); },
         Calls{"enter:debris", "exit:debris"}},
        {"layers ignored later", [](SphereCollider&) { Physics::IgnoreLayerCollision(10, 9); },
         Calls{"enter:debris", "exit:debris"}},
        {"destroyed", [this](SphereCollider& d) { GetScene().DestroyImmediate(&d.GetSceneObject()); },
         Calls{"enter:debris"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Physics::ResetLayerCollisions();
        SphereCollider* debris = Sphere("debris", {0, 0, 10}, 0.5f, false, 10);
        SphereCollider* gate = Sphere("gate", {0, 0, 10}, 1.0f, true, 9);
        Recorder* log = Record(gate);
        Step(200);
        ASSERT_EQ(World().PairCount(), 1);
        c.end(*debris);
        Step();
        EXPECT_EQ(log->calls, c.calls);
        EXPECT_EQ(World().PairCount(), 0);
        if (std::string_view(c.name) != "destroyed")
            GetScene().DestroyImmediate(&debris->GetSceneObject());
        GetScene().DestroyImmediate(&gate->GetSceneObject());
        Step();
    }
}
