/*
 * Checks how events travel from the bus to its listeners, and how the two singleton helpers find
 * or make their instance. Listeners register a callback under an id with a priority; a send asks
 * them from the highest priority down until one returns a result. Most bus tests use callbacks
 * that append a name to a shared list, so the order of that list shows who was asked and when.
 * Several tests change or delete listeners from inside a callback, while the send is still
 * running.
 */
#include "framework/events/EventListener.h"
#include "framework/events/EventManager.h"
#include "framework/events/Singleton.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace Quarn;
using namespace Quarn::Event;

namespace
{
constexpr int kId = 3;

class EventBusTest : public SnowTest::EngineTest
{
protected:
    EventManager& Bus() { return *Singleton<EventManager>::Instance(); }
    std::vector<std::string> calls;

    // Builds a callback that logs its name. With `handled` it returns the name as a result, which
    // ends the dispatch; otherwise it returns nothing and the next listener is asked. The name is
    // captured by copy, since the parameter is gone by the time the callback runs.
    EventListener::EventCallback Record(std::string name, bool handled = false)
    {
        return [this, name, handled](const std::any&) -> OptionalEventResult
        {
            calls.push_back(name);
            if (handled)
                return EventResult(name);
            return std::nullopt;
        };
    }
};
}  // namespace

TEST_F(EventBusTest, HigherPriorityRunsFirstAndAResultStopsTheDispatch)
{
    EventListener low, high;
    low.ListenForEvent(kId, Record("low"), false, 0);
    high.ListenForEvent(kId, Record("high", true), false, 5);
    OptionalEventResult r = Bus().SendEvent(kId);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::any_cast<std::string>(r->Response()), "high");
    EXPECT_EQ(calls, (std::vector<std::string>{"high"}));

    // With the handling listener gone, the same send reaches "low". It returns no result, so
    // SendEvent comes back empty, just as it does for id 99, which has no listener.
    high.StopListenForEvent(kId);
    EXPECT_FALSE(Bus().SendEvent(kId));
    EXPECT_EQ(calls, (std::vector<std::string>{"high", "low"}));
    EXPECT_FALSE(Bus().SendEvent(99));
}

TEST_F(EventBusTest, ChangesDuringADispatchDoNotChangeWhoIsAsked)
{
    // The send fixes whom to ask when it starts, but the callback comes from the listener itself
    // at its turn. So "second" is silent because its own entry is gone, "third" still answers
    // although the bus has dropped it, and "late" has to wait for the next send.
    EventListener first, second, third, late;
    // first stops `second` listening (its map forgets the id) and takes `third` off the bus only.
    first.ListenForEvent(
        kId,
        [&](const std::any&) -> OptionalEventResult
        {
            calls.push_back("first");
            second.StopListenForEvent(kId);
            Bus().RemoveListener(kId, &third);
            late.ListenForEvent(kId, Record("late"), false, 0);
            return std::nullopt;
        },
        false, 10);
    second.ListenForEvent(kId, Record("second"), false, 5);
    third.ListenForEvent(kId, Record("third"), false, 1);

    Bus().SendEvent(kId);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    // Without this, the second send would run the handler again and register "late" once more.
    first.StopListenForEvent(kId);
    Bus().SendEvent(kId);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, ListeningTwiceLogsReplacesTheCallbackAndKeepsTheFirstPriority)
{
    EventListener a, b;
    a.ListenForEvent(kId, Record("a1"), false, 0);
    b.ListenForEvent(kId, Record("b"), false, 5);
    // The new priority 10 would put this listener ahead of "b" at 5. The expected order "b", "a2"
    // shows that it keeps priority 0 and changes only its callback.
    a.ListenForEvent(kId, Record("a2"), false, 10);
    EXPECT_TRUE(
        m_log.Has(Snow::LogLevel::Error, "[EventManager] - Listener is already registered for this object."));
    Bus().SendEvent(kId);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a2"}));
}

TEST_F(EventBusTest, InactiveListenersOnlyRunCallbacksFlaggedForIt)
{
    EventListener l;
    l.ListenForEvent(1, Record("skipped"), false, 0);
    // The third argument is what lets a callback run while its listener is inactive; id 1 above is
    // registered without it.
    l.ListenForEvent(2, Record("runs"), true, 0);
    l.SetActive(false);
    Bus().SendEvent(1);
    Bus().SendEvent(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"runs"}));
}

TEST_F(EventBusTest, DestroyLeavesEveryListKeepingTheIds)
{
    EventListener l;
    for (int id : {1, 2, 3}) l.ListenForEvent(id, Record(std::to_string(id)), false, 0);
    l.Destroy();
    for (int id : {1, 2, 3})
    {
        EXPECT_FALSE(Bus().SendEvent(id));
        // Destroy empties the lists but does not remove them, so the id is still known with a
        // count of zero.
        EXPECT_TRUE(Bus().HasList(id));
        EXPECT_EQ(Bus().ListenerCount(id), 0u);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, AListenerThatGoesOutOfScopeLeavesTheBus)
{
    {
        EventListener l;
        l.ListenForEvent(kId, Record("gone"), false, 0);
    }
    EXPECT_EQ(Bus().ListenerCount(kId), 0u);
}

TEST_F(EventBusTest, AListenerDeletedByAnEarlierHandlerIsNotAskedAndTheDispatchGoesOn)
{
    // As when a handler changes state and the old state's tasks go: the dispatch must not reach them.
    EventListener first, last;
    // Held by pointer so that the handler below can delete them in the middle of a send.
    auto doomed = std::make_unique<EventListener>();
    auto registeredOnly = std::make_unique<EventListener>();
    first.ListenForEvent(
        kId,
        [&](const std::any&) -> OptionalEventResult
        {
            calls.push_back("first");
            doomed.reset();
            registeredOnly.reset();
            return std::nullopt;
        },
        false, 10);
    doomed->ListenForEvent(kId, Record("doomed"), false, 5);
    // On the bus without an entry of its own: its deletion must still take it off.
    Bus().RegisterListener(kId, registeredOnly.get(), 4);
    last.ListenForEvent(kId, Record("last"), false, 0);

    Bus().SendEvent(kId);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    // Only "first" and "last" remain. On the second send the handler resets pointers that are
    // already empty, which does nothing.
    EXPECT_EQ(Bus().ListenerCount(kId), 2u);
    calls.clear();
    Bus().SendEvent(kId);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

TEST_F(EventBusTest, AListenerMadeWhereADeletedOneLivedIsAskedByLaterSends)
{
    // A handler deletes a listener and a new one takes its very address: only the old one is gone.
    constexpr int kOther = 7;
    // Placement new into this buffer guarantees that the second listener gets the address of the
    // first, which the heap would not promise.
    alignas(EventListener) std::byte storage[sizeof(EventListener)];
    auto* old = new (storage) EventListener();
    old->ListenForEvent(kId, Record("old"), false, 0);
    EventListener first;
    first.ListenForEvent(
        kId,
        [&](const std::any&) -> OptionalEventResult
        {
            calls.push_back("first");
            // Stops the recursion: the nested send of kId below calls this handler again, and by
            // then the list holds three names. Without the check the listener would be destroyed
            // and rebuilt on every level.
            if (calls.size() > 1)
                return std::nullopt;
            old->~EventListener();
            auto* reborn = new (storage) EventListener();
            reborn->ListenForEvent(kId, Record("reborn"), false, 0);
            reborn->ListenForEvent(kOther, Record("reborn-other"), false, 0);
            Bus().SendEvent(kOther);
            Bus().SendEvent(kId);
            return std::nullopt;
        },
        false, 10);

    Bus().SendEvent(kId);
    // The outer dispatch still skips the deleted one; the nested sends reach its successor.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "reborn-other", "first", "reborn"}));
    // The buffer is plain bytes, so the listener living in it has to be destroyed by hand, which
    // also takes it off the bus before the storage goes.
    std::launder(reinterpret_cast<EventListener*>(storage))->~EventListener();
}

class SingletonTest : public SnowTest::EngineTest
{
};

TEST_F(SingletonTest, FirstAccessMakesAPersistentNamedObjectAndLogsOnce)
{
    EventManager* bus = Singleton<EventManager>::Instance();
    EXPECT_EQ(bus->GetSceneObject().GetName(), "[Singleton] - EventManager");
    EXPECT_EQ(Singleton<EventManager>::Instance(), bus);
    int lines = 0;
    // Counts exact matches, so a second set-up message from the repeated Instance call would fail
    // the test.
    for (const auto& l : m_log.Lines())
        lines += l.text == "[Singleton] - \"EventManager\" has set up." ? 1 : 0;
    EXPECT_EQ(lines, 1);

    Snow::Scene::RegisterScene("Test/Other", [](Snow::Scene&) {});
    // The same pointer must come back after the scene change, so the object has to outlive the
    // scene it was made in.
    GetScene().LoadSceneNow("Test/Other");
    EXPECT_TRUE(Singleton<EventManager>::Has());
    EXPECT_EQ(Singleton<EventManager>::Instance(), bus);

    Singleton<EventManager>::Remove();
    EXPECT_FALSE(Singleton<EventManager>::Has());
    // After Remove, the next access makes an instance again instead of returning null.
    EXPECT_NE(Singleton<EventManager>::Instance(), nullptr);
}

namespace
{
struct Resident : Snow::Component, SceneSingleton<Resident>
{
};
}  // namespace

TEST_F(SingletonTest, SceneSingletonFindsTheActiveComponentAndSearchesAgainWhenAbsent)
{
    // Unlike Singleton, this accessor makes nothing: with no such component in the scene it
    // returns null.
    EXPECT_EQ(Resident::Instance(), nullptr);
    Snow::SceneObject* o = GetScene().CreateObject("resident");
    Resident* r = o->AddComponent<Resident>();
    EXPECT_EQ(Resident::Instance(), r);
    // Destroyed at once, so the next lookup must notice that the component it found before is
    // gone.
    GetScene().DestroyImmediate(o);
    EXPECT_EQ(Resident::Instance(), nullptr);
}
