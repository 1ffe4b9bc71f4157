/*
 * Checks a component that passes pointer and selection events of its object on to callback lists.
 * Each callback receives the object, and those for press and release also the pointer position.
 * The tests drive the pointer over two separate images and compare what the callbacks recorded.
 */
#include "framework/ui/UIEventTrigger.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Snow;
using Quarn::UI::UIEventTrigger;

namespace
{
class UIEventTriggerTest : public SnowTest::UITest
{
protected:
    UIEventTriggerTest()
    {
        Canvas* canvas = MakeCanvas();
        m_target = &MakeImage(*canvas, "Target", {0, 0}, {100, 100})->GetSceneObject();
        // Sits 400 units above the target, at (540, 1360) on the screen, so the pointer can leave
        // the target and land on something else.
        MakeImage(*canvas, "Other", {0, 400}, {100, 100});
    }
    SceneObject* m_target;
};
}  // namespace

TEST_F(UIEventTriggerTest, GetAddsOneTriggerAndThenReturnsIt)
{
    UIEventTrigger* first = UIEventTrigger::Get(*m_target);
    EXPECT_EQ(UIEventTrigger::Get(*m_target), first);
    // Counts the components as well, because a second trigger on the object could go unnoticed if
    // Get returned the first one found.
    std::vector<UIEventTrigger*> all;
    m_target->GetComponents(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(UIEventTriggerTest, RelaysTheSevenEventsWithTheObjectAndPointerPositions)
{
    UIEventTrigger* trigger = UIEventTrigger::Get(*m_target);
    std::vector<std::string> log;
    auto named = [&](const char* what)
    { return [&log, what](SceneObject* go) { log.push_back(go->GetName() + ":" + what); }; };
    trigger->onEnter += named("enter");
    trigger->onExit += named("exit");
    trigger->onClick += named("click");
    trigger->onSelect += named("select");
    int updates = 0;
    // Counted apart from the log, since it repeats over frames and would break the exact list.
    // Only a lower bound is checked below.
    trigger->onUpdateSelect += [&](SceneObject*) { ++updates; };
    Vector2 down{0.0f};
    Vector2 up{0.0f};
    trigger->onDown += [&](SceneObject*, Vector2 p) { down = p; };
    trigger->onUp += [&](SceneObject*, Vector2 p) { up = p; };

    // Press at one spot, release at another, both on the element.
    PointerFrame({530, 950}, true);
    PointerFrame({550, 970}, false);
    RunFrames(2);
    PointerFrame({540, 1360}, false);

    EXPECT_EQ(down, Vector2(530, 950));
    EXPECT_EQ(up, Vector2(550, 970));
    EXPECT_EQ(log,
              (std::vector<std::string>{"Target:enter", "Target:select", "Target:click", "Target:exit"}));
    EXPECT_GE(updates, 3);
}

TEST_F(UIEventTriggerTest, BaseEntriesRunOnlyForTheEventsItDoesNotRelay)
{
    UIEventTrigger* trigger = UIEventTrigger::Get(*m_target);
    std::vector<EventTriggerType> raised;
    // All four types get a base entry, but click, press and select are relayed through the
    // callback fields, so their entries must stay silent even though those fields are empty.
    for (EventTriggerType t : {EventTriggerType::PointerClick, EventTriggerType::PointerDown,
                               EventTriggerType::Select, EventTriggerType::Deselect})
        trigger->AddTrigger(t, [&raised, t](BaseEventData&) { raised.push_back(t); });

    // Empty relay fields do nothing; the base entry for deselect still runs.
    Tap({540, 960});
    // Tapping the other image takes the selection away from the target, which raises the deselect.
    Tap({540, 1360});
    EXPECT_EQ(raised, (std::vector<EventTriggerType>{EventTriggerType::Deselect}));
}
