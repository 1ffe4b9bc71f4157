#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Snow;

namespace
{
// Set just while a LifecycleTest is alive. Record does nothing when it is null.
std::vector<std::string>* g_journal = nullptr;

class Probe : public Component
{
public:
    std::string label = "probe";
    int ticks = 0;

protected:
    // Uses the label as it is at the time of the call, so renaming a probe shows which hooks ran
    // before the rename.
    void Record(const char* hook) const
    {
        if (g_journal)
            g_journal->push_back(label + "." + hook);
    }
    void OnCreate() override { Record("create"); }
    void OnEnable() override { Record("enable"); }
    void OnStart() override { Record("start"); }
    void Tick(float) override
    {
        ++ticks;
        Record("tick");
    }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override { Record("destroy"); }
};

class LifecycleTest : public SnowTest::EngineTest
{
protected:
    LifecycleTest() { g_journal = &journal; }
    // This runs before the journal and the base fixture are destroyed, so a hook called during
    // that teardown finds null and not a dead vector.
    ~LifecycleTest() override { g_journal = nullptr; }
    std::vector<std::string> journal;
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAndStartComesBeforeTheFirstTick)
{
    SceneObject* o = GetScene().CreateObject("o");
    // The label is set after AddComponent returns. Create and enable run inside that call and are
    // recorded as "probe"; start waits for the first frame and is recorded as "p".
    o->AddComponent<Probe>()->label = "p";
    RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.create", "probe.enable", "p.start", "p.tick", "p.tick"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesEverythingBelowIt)
{
    SceneObject* parent = GetScene().CreateObject("parent");
    SceneObject* child = GetScene().CreateObject("child", &parent->GetTransform());
    Probe* p = child->AddComponent<Probe>();
    p->label = "c";
    RunFrames(1);
    // The first frame has already run start, so the journal below can show that it does not run a
    // second time.
    journal.clear();

    parent->SetActive(false);
    // The child's own flag is untouched; just the state worked out through its parents changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(p->IsActiveAndEnabled());
    RunFrames(3);
    parent->SetActive(true);
    RunFrames(1);
    // The three frames spent inactive leave no tick, and the return brings enable and a tick but
    // no second start.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable", "c.tick"}));

    // Moving under an inactive parent is a deactivation too.
    SceneObject* off = GetScene().CreateObject("off");
    off->SetActive(false);
    journal.clear();
    child->GetTransform().SetParent(&off->GetTransform());
    // No frame has run since the move, so the disable comes from SetParent itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable"}));
}

TEST_F(LifecycleTest, TemplatesRunCreationHooksAfterTheirBuilderAndInactiveOnesWaitForActivation)
{
    std::string seenAtCreate;
    struct Named : Component
    {
        std::string field = "unset";
        std::string* seen = nullptr;
        // Reads through a pointer the builder sets after AddComponent. That works because hooks
        // inside a template are held back until the builder has returned; in a live scene this
        // hook would run within AddComponent.
        void OnCreate() override { *seen = field; }
    };
    Resources::RegisterTemplate("Test/Named", [&](Scene& s) {
        SceneObject* root = s.CreateObject("Named");
        Named* n = root->AddComponent<Named>();
        n->seen = &seenAtCreate;
        n->field = "set by the builder";
        return root;
    });
    GetScene().Instantiate("Test/Named");
    EXPECT_EQ(seenAtCreate, "set by the builder");

    Resources::RegisterTemplate("Test/Sleeping", [](Scene& s) {
        SceneObject* root = s.CreateObject("Sleeping");
        root->AddComponent<Probe>()->label = "s";
        // Switched off while still inside the builder, so even the create hook waits for the first
        // activation.
        root->SetActive(false);
        return root;
    });
    SceneObject* sleeping = GetScene().Instantiate("Test/Sleeping");
    EXPECT_TRUE(journal.empty());
    sleeping->SetActive(true);
    // Both hooks carry the label "s": by now the builder has long set it, unlike for a probe added
    // to a live scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.create", "s.enable"}));
    // A name that was not registered gives null.
    EXPECT_EQ(GetScene().Instantiate("Test/Missing"), nullptr);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences)
{
    SceneObject* o = GetScene().CreateObject("o");
    SceneObject* child = GetScene().CreateObject("child", &o->GetTransform());
    Probe* p = child->AddComponent<Probe>();
    Ref<SceneObject> ref(o);
    Ref<Probe> probeRef(p);
    RunFrames(1);

    struct Killer : Component
    {
        SceneObject* target = nullptr;
        void Tick(float) override
        {
            if (target)
                GetSceneObject().GetScene().Destroy(target);
            // Cleared so that the request is made once; the target is gone after this frame.
            target = nullptr;
        }
    };
    // Created after the probe, so the probe still ticks in the frame of the destroy request.
    GetScene().CreateObject("killer")->AddComponent<Killer>()->target = o;
    // Drops create, enable, start and the first tick, which leaves just the frame of the request.
    journal.clear();
    RunFrames(1);
    // The objects are destroyed now, so the raw pointers above must not be followed any more. The
    // Refs may still be asked and read as empty.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.tick", "probe.disable", "probe.destroy"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsOnly)
{
    Scene::RegisterScene("Test/Empty", [](Scene& s) { s.CreateObject("built"); });
    SceneObject* keep = GetScene().CreateObject("keep");
    GetScene().CreateObject("child", &keep->GetTransform());
    // Marks just the parent; the child has to survive along with it, as the count after the load
    // checks.
    GetScene().MarkPersistent(keep);
    Ref<SceneObject> keepRef(keep);
    Ref<SceneObject> dropRef(GetScene().CreateObject("drop"));

    GetScene().LoadScene("Test/Empty");
    EXPECT_TRUE(dropRef);  // deferred to the end of the frame
    RunFrames(1);
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(keep->GetTransform().ChildCount(), 1);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(GetScene().ActiveSceneName(), "Test/Empty");
    // An unknown scene name is reported by returning false.
    EXPECT_FALSE(GetScene().LoadSceneNow("Test/NoSuchScene"));
}

TEST_F(LifecycleTest, FindFirstActiveSkipsInactiveObjects)
{
    SceneObject* a = GetScene().CreateObject("a");
    Probe* pa = a->AddComponent<Probe>();
    Probe* pb = GetScene().CreateObject("b")->AddComponent<Probe>();
    // Both probes are active here, and the one created first wins.
    EXPECT_EQ(GetScene().FindFirstActive<Probe>(), pa);
    a->SetActive(false);
    EXPECT_EQ(GetScene().FindFirstActive<Probe>(), pb);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn)
{
    struct Thrower : Component
    {
        void Tick(float) override { throw std::runtime_error("boom"); }
    };
    GetScene().CreateObject("t")->AddComponent<Thrower>();
    // Created after the thrower, so its ticks come after the exception in both frames. A count of
    // 2 shows that neither frame was cut short.
    Probe* p = GetScene().CreateObject("p")->AddComponent<Probe>();
    RunFrames(2);
    EXPECT_EQ(p->ticks, 2);
    EXPECT_TRUE(m_log.Has(LogLevel::Error, "boom"));
}

namespace
{
// Ticks and, on its first tick only, runs `act` (which may switch other components on and off).
class Actor : public Component
{
public:
    std::string label;
    std::function<void()> act;

protected:
    void Tick(float) override
    {
        // Records the bare label, where Probe adds the name of the hook.
        if (g_journal)
            g_journal->push_back(label);
        // The exchange empties act before the call, so it runs once, and the function stays alive
        // in the temporary even if the call were to change act.
        if (act)
            std::exchange(act, nullptr)();
    }
};
}  // namespace

// The frame calls only live, started components with the hook, in creation order, and a pass survives
// changes made by the hooks it calls: one switched off ahead is skipped, one switched back on ahead is
// called, one created in the pass waits for the next frame; a pooled object that goes and comes back
// keeps its place in the order.
TEST_F(LifecycleTest, FrameHooksFollowCreationOrderThroughChangesMadeInThePass)
{
    std::vector<Actor*> a;
    std::vector<SceneObject*> objects;
    for (const char* name : {"a", "b", "c", "d"})
    {
        objects.push_back(GetScene().CreateObject(name));
        a.push_back(objects.back()->AddComponent<Actor>());
        a.back()->label = name;
    }
    // A disabled component in the same scene; a tick from it would show up in the journal as
    // "probe.tick".
    GetScene().CreateObject("plain")->AddComponent<Probe>()->SetEnabled(false);
    RunFrames(1);
    // Switched off before the pass begins, so that a can switch it back on during the pass.
    a[3]->SetEnabled(false);
    journal.clear();
    a[0]->act = [&]
    {
        a[2]->SetEnabled(false);
        a[3]->SetEnabled(true);
        SceneObject* late = GetScene().CreateObject("e");
        late->AddComponent<Actor>()->label = "e";
    };
    RunFrames(1);
    // During a's tick c goes off, d comes on and e is created. The first two lie ahead in the
    // pass, so c is skipped and d is called, while e has to wait.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "d"}));

    journal.clear();
    // Off and on again between frames, as a pool does it. Putting b at the end of the order on its
    // return would give a, c, d, e, b.
    objects[1]->SetActive(false);
    objects[1]->SetActive(true);
    a[2]->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

namespace
{
// Overrides its hooks where the scene cannot name them: privately, or in a class below its own.
class PrivateHooks : public Component
{
public:
    int ticks = 0;
    int lateTicks = 0;
    int physicsTicks = 0;

private:
    void Tick(float) override { ++ticks; }
    void LateTick(float) override { ++lateTicks; }
    void PhysicsTick(float) override { ++physicsTicks; }
};
class InheritedHooks : public PrivateHooks
{
};
}  // namespace

// Components that override no hook are left out of the frame's passes from the start; one whose override
// is private or inherited must not be taken for one of them.
TEST_F(LifecycleTest, HooksRunHoweverTheirOverridesAreDeclared)
{
    PrivateHooks* own = GetScene().CreateObject("own")->AddComponent<PrivateHooks>();
    PrivateHooks* inherited = GetScene().CreateObject("inherited")->AddComponent<InheritedHooks>();
    RunFrames(3);
    for (const PrivateHooks* c : {own, inherited})
    {
        EXPECT_EQ(c->ticks, 3);
        EXPECT_EQ(c->lateTicks, 3);
        EXPECT_GT(c->physicsTicks, 0);
    }
}

// Components that join between others with no gap beside them (a pool's objects made long before, started
// or switched back on at last) are ticked in creation order, whether they join between frames, several in
// one frame, or ahead of the pass that switches them on.
TEST_F(LifecycleTest, ComponentsJoiningBetweenOthersTickInCreationOrder)
{
    std::vector<Actor*> a;
    std::vector<SceneObject*> objects;
    std::vector<std::string> all;
    for (int i = 0; i < 80; ++i)
    {
        objects.push_back(GetScene().CreateObject("o"));
        a.push_back(objects.back()->AddComponent<Actor>());
        a.back()->label = std::to_string(i);
        all.push_back(a.back()->label);
        // Every third one waits, never started, between started ones.
        if (i % 3 == 1)
            objects.back()->SetActive(false);
    }
    RunFrames(1);
    for (int i = 1; i < 80; i += 3) objects[static_cast<size_t>(i)]->SetActive(true);
    journal.clear();
    RunFrames(1);
    EXPECT_EQ(journal, all);

    // Half of them leave, so the list closes up over their places; they come back in the middle of a pass
    // and, being ahead of it, are ticked in it.
    for (int i = 1; i < 80; i += 2) a[static_cast<size_t>(i)]->SetEnabled(false);
    RunFrames(1);
    a[0]->act = [&]
    {
        for (int i = 79; i > 0; i -= 2) a[static_cast<size_t>(i)]->SetEnabled(true);
        a[41]->SetEnabled(false);
        a[41]->SetEnabled(true);
        a[43]->SetEnabled(false);
    };
    journal.clear();
    RunFrames(1);
    std::vector<std::string> expected = all;
    std::erase(expected, "43");
    EXPECT_EQ(journal, expected);
}
