/*
 * Gives physics tests an engine whose scene they fill through small helpers and whose physics
 * world they tick by hand, so no result depends on real time. Object places and layers a scene
 * object, Sphere and Box hang a collider on it, and Record adds a callback log to that same
 * object. Moving a transform alone does not update the world's queries: a Step has to follow.
 */
#pragma once

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTest
{

/// Writes every trigger callback it receives as "enter:<other>" / "exit:<other>", and runs a hook after.
class Recorder : public Snow::Component
{
public:
    std::vector<std::string> calls;
    std::function<void(Snow::Collider&)> onEnter;
    std::function<void(Snow::Collider&)> onExit;

    // The entry is written before the hook runs, so whatever the hook does to the scene, the order
    // in calls stays the order of arrival.
    void OnTriggerEnter(Snow::Collider& other) override
    {
        calls.push_back("enter:" + other.GetSceneObject().GetName());
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(Snow::Collider& other) override
    {
        calls.push_back("exit:" + other.GetSceneObject().GetName());
        if (onExit)
            onExit(other);
    }
};

/// A fresh engine with helpers for building colliders and stepping the physics world by hand.
class PhysicsTestBase : public SnowTest::EngineTest
{
protected:
    // Gravity and layer collisions are set through static functions, so a test's changes are
    // undone here; this body runs before the base fixture is torn down.
    ~PhysicsTestBase() override
    {
        Snow::Physics::ResetLayerCollisions();
        Snow::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    Snow::PhysicsWorld& World() { return GetScene().GetSystem<Snow::PhysicsWorld>(); }
    void Step(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) World().PhysicsStep(Snow::Time::FixedDeltaTime);
    }

    Snow::SceneObject* Object(const std::string& name, const Snow::Vector3& position, int layer = 0)
    {
        Snow::SceneObject* o = GetScene().CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->SetLayer(layer);
        return o;
    }
    // The object is placed and layered before the collider is added, so the collider starts out
    // where the test wants it and can be queried without a Step.
    Snow::SphereCollider* Sphere(const std::string& name, const Snow::Vector3& position, float radius,
                                 bool trigger, int layer = 0)
    {
        auto* c = Object(name, position, layer)->AddComponent<Snow::SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    Snow::BoxCollider* Box(const std::string& name, const Snow::Vector3& position, const Snow::Vector3& size,
                           bool trigger, int layer = 0)
    {
        auto* c = Object(name, position, layer)->AddComponent<Snow::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    static Recorder* Record(Snow::Collider* c) { return c->GetSceneObject().AddComponent<Recorder>(); }
    static void MoveTo(Snow::Collider* c, const Snow::Vector3& p) { c->GetTransform().SetPosition(p); }
};

}  // namespace PhysicsTest
