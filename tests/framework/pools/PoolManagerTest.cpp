#include "framework/pools/PoolManager.h"

#include "engine/scene/Resources.h"
#include "framework/events/Singleton.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Quarn;
using namespace Quarn::Pool;
using Snow::LogLevel;
using Snow::SceneObject;
using Snow::Vector3;

namespace
{
const std::string kCube = "PoolTestCube";
const std::string kMissingWarning =
    "[PoolManager] - Pool \"PoolTestCube\" doesn't exist. Register a new \"PoolTestCube\" pool with initial "
    "size 1.";

// Records the enable/disable transitions a pooled object's components see.
class Probe : public Snow::Component
{
public:
    std::vector<std::string> events;

protected:
    void OnEnable() override { events.push_back("on"); }
    void OnDisable() override { events.push_back("off"); }
};

class PoolManagerTest : public SnowTest::EngineTest
{
protected:
    PoolManagerTest()
    {
        if (!Snow::Resources::HasTemplate(kCube))
            Snow::Resources::RegisterTemplate(kCube,
                                              [](Snow::Scene& scene)
                                              {
                                                  SceneObject* obj = scene.CreateObject("Cube");
                                                  obj->AddComponent<Probe>();
                                                  return obj;
                                              });
    }

    PoolManager& Pools() { return *Singleton<PoolManager>::Instance(); }
    const Quarn::Pool::Pool::ObjectList& Objs() { return Pools().GetAllObjs(kCube); }
    SceneObject* Obj(size_t i) { return Objs().at(i).Get(); }
    Snow::Transform* PoolRoot() { return Pools().Root()->Find("[Pool] PoolTestCube"); }

    std::vector<SceneObject*> TakeAll(int n)
    {
        std::vector<SceneObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(Pools().GetObject(kCube));
        return out;
    }

    void ExpectFreeAtRoot(SceneObject* obj)
    {
        EXPECT_FALSE(obj->ActiveSelf());
        EXPECT_EQ(obj->GetTransform().GetParent(), PoolRoot());
        EXPECT_EQ(obj->GetTransform().LocalPosition(), Vector3(0.0f));
    }
};
}  // namespace

TEST_F(PoolManagerTest, RootsHangBelowTheSingletonHolder)
{
    Pools().InitPool(kCube, 2);
    Snow::Transform* root = Pools().Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetSceneObject().GetName(), "[PoolManager]");
    EXPECT_EQ(root->GetParent(), &Pools().GetSceneObject().GetTransform());
    ASSERT_NE(PoolRoot(), nullptr);
    EXPECT_EQ(PoolRoot()->ChildCount(), 2);
    EXPECT_TRUE(Pools().HasPool(kCube));
    EXPECT_FALSE(Pools().HasPool("PoolTestOther"));
    for (size_t i = 0; i < 2; ++i) ExpectFreeAtRoot(Obj(i));
}

TEST_F(PoolManagerTest, InitPoolTwiceKeepsTheFirstSizeAndWarnsOnce)
{
    Pools().InitPool(kCube, 5);
    Pools().InitPool(kCube, 10);
    EXPECT_EQ(Objs().size(), 5u);
    int warnings = 0;
    for (const auto& line : m_log.Lines())
        warnings += line.text ==
                    "[PoolManager] - Pool \"PoolTestCube\" already exists. Don't need to register it again.";
    EXPECT_EQ(warnings, 1);
}

TEST_F(PoolManagerTest, EmptyPoolMakesItsFirstObjectOnTheFirstGet)
{
    Pools().InitPool(kCube, 0);
    ASSERT_NE(PoolRoot(), nullptr);
    EXPECT_TRUE(Objs().empty());
    SceneObject* obj = Pools().GetObject(kCube);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(Objs().size(), 1u);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
}

TEST_F(PoolManagerTest, GetPrefersTheEarliestFreeObjectAndGrowsByOneWhenNoneIsFree)
{
    Pools().InitPool(kCube, 5);
    const std::vector<SceneObject*> taken = TakeAll(5);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(taken[i], Obj(i));

    Pools().RecoverObject(taken[3]);
    Pools().RecoverObject(taken[1]);
    EXPECT_EQ(Pools().GetObject(kCube), taken[1]);
    EXPECT_EQ(Pools().GetObject(kCube), taken[3]);

    SceneObject* grown = Pools().GetObject(kCube);
    EXPECT_EQ(Objs().size(), 6u);
    EXPECT_EQ(grown, Obj(5));
    EXPECT_TRUE(grown->ActiveSelf());
    EXPECT_EQ(grown->GetTransform().GetParent(), PoolRoot());
    // A new object passes through the same off-on transition as a reused one.
    EXPECT_EQ(grown->GetComponent<Probe>()->events, (std::vector<std::string>{"on", "off", "on"}));
}

TEST_F(PoolManagerTest, GetWithAnUnknownNameMakesAPoolOfOneAndWarnsOnce)
{
    SceneObject* obj = Pools().GetObject(kCube);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(Objs().size(), 1u);
    EXPECT_EQ(Obj(0), obj);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, kMissingWarning));
}

TEST_F(PoolManagerTest, RecoverTwiceLeavesTheObjectFreeAtOriginAndKeepsRotationAndScale)
{
    Pools().InitPool(kCube, 1);
    SceneObject* obj = Pools().GetObject(kCube);
    SceneObject* elsewhere = GetScene().CreateObject("Elsewhere");
    elsewhere->GetTransform().SetPosition(Vector3(5, 0, 9));
    obj->GetTransform().SetParent(&elsewhere->GetTransform(), false);
    obj->GetTransform().SetLocalPosition(Vector3(1, 2, 3));
    obj->GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));
    obj->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    const Snow::Quaternion rotation = obj->GetTransform().LocalRotation();

    Pools().RecoverObject(obj);
    Pools().RecoverObject(obj);
    ExpectFreeAtRoot(obj);
    EXPECT_EQ(obj->GetTransform().LocalRotation(), rotation);
    EXPECT_EQ(obj->GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
}

TEST_F(PoolManagerTest, RecoverOfAForeignObjectLogsAndLeavesItAlone)
{
    Pools().InitPool(kCube, 1);
    SceneObject* stranger = GetScene().CreateObject("Stranger");
    stranger->GetTransform().SetLocalPosition(Vector3(4, 0, 0));
    Pools().RecoverObject(stranger);
    Pools().RecoverObject(nullptr);
    EXPECT_TRUE(m_log.Has(LogLevel::Error, "this recovery obj = Stranger (SceneObject) doesn't register"));
    EXPECT_EQ(m_log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(stranger->GetTransform().LocalPosition(), Vector3(4, 0, 0));
}

TEST_F(PoolManagerTest, ObjectSwitchedOffByItsUserIsHandedOutWhereItWasLeft)
{
    Pools().InitPool(kCube, 1);
    SceneObject* holder = GetScene().CreateObject("Holder");
    SceneObject* obj = Pools().GetObject(kCube);
    obj->GetTransform().SetParent(&holder->GetTransform(), false);
    obj->GetTransform().SetLocalPosition(Vector3(7, 0, 1));
    obj->SetActive(false);

    EXPECT_EQ(Pools().GetObject(kCube), obj);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(obj->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_EQ(obj->GetTransform().LocalPosition(), Vector3(7, 0, 1));
}

// The search for a free object starts past those it last found in use; whatever comes free before that
// place, however it does, must still be handed out first.
TEST_F(PoolManagerTest, AnObjectFreedBehindTheLastHandedOutIsStillTheEarliestFree)
{
    Pools().InitPool(kCube, 5);
    const std::vector<SceneObject*> taken = TakeAll(6);
    ASSERT_EQ(Objs().size(), 6u);
    taken[4]->SetActive(false);
    taken[2]->SetActive(false);
    EXPECT_EQ(Pools().GetObject(kCube), taken[2]);
    Pools().RecoverObject(taken[0]);
    EXPECT_EQ(Pools().GetObject(kCube), taken[0]);
    EXPECT_EQ(Pools().GetObject(kCube), taken[4]);
    GetScene().DestroyImmediate(taken[1]);
    taken[3]->SetActive(false);
    EXPECT_EQ(Pools().GetObject(kCube), taken[3]);
    EXPECT_EQ(Objs().size(), 5u);
    SceneObject* grown = Pools().GetObject(kCube);
    EXPECT_EQ(grown, Obj(5)) << "none free: the pool grows by one";
}

TEST_F(PoolManagerTest, RecoverAllPoolsResetsEveryObjectOfEveryPoolAlsoTheFreeOnes)
{
    const std::string other = "PoolTestOther";
    if (!Snow::Resources::HasTemplate(other))
        Snow::Resources::RegisterTemplate(other,
                                          [](Snow::Scene& scene) { return scene.CreateObject("Other"); });
    Pools().InitPool(kCube, 3);
    Pools().InitPool(other, 1);
    SceneObject* inUse = Pools().GetObject(kCube);
    inUse->GetTransform().SetLocalPosition(Vector3(3, 3, 3));
    // Free but moved by hand: the reset puts it back at the origin.
    Obj(2)->GetTransform().SetLocalPosition(Vector3(9, 9, 9));
    SceneObject* otherObj = Pools().GetObject(other);

    Pools().RecoverAllPools();
    for (size_t i = 0; i < 3; ++i) ExpectFreeAtRoot(Obj(i));
    EXPECT_FALSE(otherObj->ActiveSelf());
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
}

TEST_F(PoolManagerTest, GetAllObjsCountsFreeAndInUseAlikeAndIsTheLiveList)
{
    Pools().InitPool(kCube, 2);
    const Quarn::Pool::Pool::ObjectList& list = Pools().GetAllObjs(kCube);
    TakeAll(1);
    EXPECT_EQ(list.size(), 2u);
    TakeAll(2);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(PoolManagerTest, ObjectsMadeOrRegisteredElsewhereFollowTheMapNotTheList)
{
    Pools().InitPool(kCube, 1);
    SceneObject* parked = GetScene().CreateObject("Parked");
    // Parked below the root, yet not one of the pool's objects: never handed out, not recoverable.
    Pools().SetObject(kCube, parked);
    EXPECT_FALSE(parked->ActiveSelf());
    EXPECT_EQ(parked->GetTransform().GetParent(), PoolRoot());
    EXPECT_EQ(Objs().size(), 1u);
    Pools().RecoverObject(parked);
    EXPECT_TRUE(m_log.Has(LogLevel::Error, "this recovery obj = Parked (SceneObject) doesn't register"));

    // An entry under an unknown name makes that pool on the way back.
    SceneObject* adopted = GetScene().CreateObject("Adopted");
    Pools().RegisterObj("PoolTestCube2", adopted);
    EXPECT_FALSE(Pools().HasPool("PoolTestCube2"));
    Pools().RecoverObject(adopted);
    EXPECT_TRUE(Pools().HasPool("PoolTestCube2"));
    EXPECT_FALSE(adopted->ActiveSelf());
}

TEST_F(PoolManagerTest, PoolWithoutATemplateLogsAndHandsOutNothing)
{
    Pools().InitPool("PoolTestNoSuchTemplate", 3);
    EXPECT_TRUE(Pools().GetAllObjs("PoolTestNoSuchTemplate").empty());
    EXPECT_EQ(Pools().GetObject("PoolTestNoSuchTemplate"), nullptr);
    EXPECT_GE(m_log.Count(LogLevel::Error), 2);
}

namespace
{
// The first one made asks for an object of its own pool while that pool is still being filled.
class AsksForItsOwnPool : public Snow::Component
{
public:
    static inline bool asked = false;

protected:
    void OnCreate() override
    {
        if (std::exchange(asked, true))
            return;
        Singleton<PoolManager>::Instance()->GetObject("PoolTestReentrant");
    }
};
}  // namespace

TEST_F(PoolManagerTest, AHookThatAsksForThePoolBeingBuiltLeavesOneWorkingPool)
{
    Snow::Resources::RegisterTemplate("PoolTestReentrant",
                                      [](Snow::Scene& scene)
                                      {
                                          SceneObject* obj = scene.CreateObject("Reentrant");
                                          obj->AddComponent<AsksForItsOwnPool>();
                                          return obj;
                                      });
    AsksForItsOwnPool::asked = false;
    Pools().InitPool("PoolTestReentrant", 2);
    ASSERT_TRUE(Pools().HasPool("PoolTestReentrant"));
    SceneObject* obj = Pools().GetObject("PoolTestReentrant");
    ASSERT_NE(obj, nullptr);
    Pools().RecoverAllPools();
    EXPECT_FALSE(obj->ActiveSelf());
}

TEST_F(PoolManagerTest, ObjectDestroyedWithItsSceneParentIsDroppedFromThePool)
{
    Pools().InitPool(kCube, 2);
    SceneObject* holder = GetScene().CreateObject("Holder");
    SceneObject* first = Pools().GetObject(kCube);
    first->GetTransform().SetParent(&holder->GetTransform(), false);
    first->SetActive(false);
    GetScene().Destroy(holder);
    RunFrames(1);

    SceneObject* got = Pools().GetObject(kCube);
    EXPECT_EQ(Objs().size(), 1u);
    EXPECT_EQ(got, Obj(0));
    Pools().RecoverAllPools();
    ExpectFreeAtRoot(Obj(0));
}

namespace
{
const std::string kTicker = "PoolTestTicker";
std::vector<std::string>* g_hooks = nullptr;

// Journals its creation, its switches and its ticks under its label.
class Ticker : public Snow::Component
{
public:
    std::string label = "pooled";

protected:
    void Note(const char* hook) const
    {
        if (g_hooks)
            g_hooks->push_back(label + "." + hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("on"); }
    void OnDisable() override { Note("off"); }
    void Tick(float) override { Note("tick"); }
};
}  // namespace

// A pool filled ahead hands out objects whose components are created at the get, with the hooks of an
// object the pool grows by there, and which tick after everything made before that get.
TEST_F(PoolManagerTest, ObjectsMadeAheadAreHandedOutAsIfMadeByTheGet)
{
    std::vector<std::string> hooks;
    g_hooks = &hooks;
    if (!Snow::Resources::HasTemplate(kTicker))
        Snow::Resources::RegisterTemplate(kTicker,
                                          [](Snow::Scene& scene)
                                          {
                                              SceneObject* obj = scene.CreateObject("Ticker");
                                              scene.CreateObject("Part", &obj->GetTransform());
                                              obj->AddComponent<Ticker>();
                                              return obj;
                                          });
    Pools().InitPool(kTicker, 0);
    Pools().Reserve(kTicker, 2);
    EXPECT_EQ(Pools().GetAllObjs(kTicker).size(), 2u);
    EXPECT_EQ(Pools().MadeAhead(), 2);
    EXPECT_EQ(Pools().MadeAheadSceneObjects(), 4);
    EXPECT_TRUE(hooks.empty());

    GetScene().CreateObject("Later")->AddComponent<Ticker>()->label = "later";
    SceneObject* ahead = Pools().GetObject(kTicker);
    EXPECT_EQ(ahead, Pools().GetAllObjs(kTicker).at(0).Get());
    EXPECT_EQ(Pools().MadeAhead(), 1);
    EXPECT_EQ(Pools().MadeAheadSceneObjects(), 2);
    Pools().GetObject(kTicker);
    SceneObject* grown = Pools().GetObject(kTicker);
    EXPECT_EQ(Pools().GetAllObjs(kTicker).size(), 3u);
    ahead->GetComponent<Ticker>()->label = "ahead";
    grown->GetComponent<Ticker>()->label = "grown";
    // The later object's own creation first (named after its hooks ran), then the three gets alike.
    std::vector<std::string> expected = {"pooled.create", "pooled.on"};
    for (int got = 0; got < 3; ++got)
        for (const char* hook : {"pooled.create", "pooled.on", "pooled.off", "pooled.on"}) expected.push_back(hook);
    EXPECT_EQ(hooks, expected);

    hooks.clear();
    RunFrames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"later.tick", "ahead.tick", "pooled.tick", "grown.tick"}));
    g_hooks = nullptr;
}
