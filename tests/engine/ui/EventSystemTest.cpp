/*
 * Drives the event system through simulated pointer input and checks which objects hear which
 * events, and in what order. A test builds a small tree of images under the fixture's canvas,
 * hangs recorders or buttons on it, feeds positions and button states to Input, and runs frames so
 * that they are turned into events. The recorders of a test append to one shared list, so
 * comparing that list checks the order between objects as well as within one. Two tests skip the
 * pointer and ask for the raycast hits directly.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UILayers.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Snow;

namespace
{
// Writes "<object>:<event>" for every event it receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IUpdateSelectedHandler
{
public:
    // The log is held by reference: several recorders write to the same vector, which is what
    // makes "A:exit" before "B:enter" visible.
    explicit Recorder(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData& e) override
    {
        Add("down");
        downAt = e.position;
    }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }
    // Counted instead of logged, since it arrives on each frame an object stays selected and would
    // break the exact list comparisons.
    void OnUpdateSelected(BaseEventData&) override { ++updates; }

    int updates = 0;
    Vector2 downAt{0.0f};

private:
    void Add(const char* what) { m_log.push_back(GetSceneObject().GetName() + ":" + what); }
    std::vector<std::string>& m_log;
};

class EventSystemTest : public SnowTest::UITest
{
protected:
    EventSystemTest() { m_canvas = MakeCanvas(); }

    // The argument after the type goes to the Recorder constructor, so this recorder writes to the
    // fixture's list.
    Recorder* Recorded(Component& on) { return on.GetSceneObject().AddComponent<Recorder>(m_events); }

    Canvas* m_canvas;
    std::vector<std::string> m_events;
    // Half of the 1080 x 1920 screen. Objects placed at {0, 0} under the canvas lie around this
    // point, so a test can add an object's position to it to aim at that object.
    const Vector2 m_centre{540, 960};
};
}  // namespace

TEST_F(EventSystemTest, AClickGoesToTheFrontMostElementOnly)
{
    Image* back = MakeImage(*m_canvas, "Back", {0, 0}, {200, 200});
    Image* front = MakeImage(*m_canvas, "Front", {0, 0}, {100, 100});
    int backClicks = 0;
    int frontClicks = 0;
    back->GetSceneObject().AddComponent<Button>()->onClick += [&] { ++backClicks; };
    front->GetSceneObject().AddComponent<Button>()->onClick += [&] { ++frontClicks; };

    Tap(m_centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // Sibling order decides what is in front: as last sibling, Back now covers Front, so the same
    // tap reaches the other button.
    back->GetTransform().SetAsLastSibling();
    Tap(m_centre);
    EXPECT_EQ(backClicks, 1);
    // Outside the small one but inside the large one.
    Tap(m_centre + Vector2(80, 0));
    // Front reaches 50 units from the centre and Back 100, so at 80 only Back is under the
    // pointer, and Front keeps its single click.
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, EventsBubbleFromTheHitGraphicToTheNearestHandler)
{
    // The panel is a bare rect without a graphic, so the hit itself comes from Icon. Icon has no
    // handlers, and the events climb to its parent.
    RectTransform* panel = MakeRect(*m_canvas, "Panel", {0, 0}, {300, 300});
    Recorded(*panel);
    MakeImage(*panel, "Icon", {0, 0}, {50, 50});

    Tap(m_centre);
    // No "Icon:" entry appears, as only the panel has a recorder. The selection changes before the
    // down event is sent, and the click follows the up.
    EXPECT_EQ(m_events, (std::vector<std::string>{"Panel:enter", "Panel:select", "Panel:down", "Panel:up",
                                                  "Panel:click"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereSendsUpToThePressedElementButNoClick)
{
    Recorder* a = Recorded(*MakeImage(*m_canvas, "A", {-200, 0}, {100, 100}));
    Recorded(*MakeImage(*m_canvas, "B", {200, 0}, {100, 100}));

    PointerFrame(m_centre + Vector2(-200, 0), true);
    EXPECT_EQ(a->downAt, m_centre + Vector2(-200, 0));
    // Drops the enter, select and down of the first frame, leaving only what the move and the
    // release cause.
    m_events.clear();
    PointerFrame(m_centre + Vector2(-200, 0), true);
    // The move and the release share one frame. The hover changes first, then the up goes to A
    // because A took the press. B is entered but gets neither up nor click.
    PointerFrame(m_centre + Vector2(200, 0), false);
    EXPECT_EQ(m_events, (std::vector<std::string>{"A:exit", "B:enter", "A:up"}));
}

// Presses and releases that fall between two frames, as a quick tap on a touch screen does, are played
// in their order and each where it happened.
TEST_F(EventSystemTest, ATapShorterThanAFrameStillClicks)
{
    Recorder* a = Recorded(*MakeImage(*m_canvas, "A", {-200, 0}, {100, 100}));
    Recorded(*MakeImage(*m_canvas, "B", {200, 0}, {100, 100}));
    int clicks = 0;
    a->GetSceneObject().AddComponent<Button>()->onClick += [&] { ++clicks; };
    // Changes the raw input without running a frame, unlike PointerFrame. Several calls in a row
    // therefore pile up for the next RunFrames.
    auto change = [](Vector2 at, bool pressed)
    {
        Input::SetRawPointer(at);
        Input::SetRawButton(0, pressed);
    };

    change(m_centre + Vector2(-200, 0), true);
    change(m_centre + Vector2(-200, 0), false);
    RunFrames(1);
    // If only the last state of the frame counted, the button would read as released and this
    // would stay 0.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_events, (std::vector<std::string>{"A:enter", "A:select", "A:down", "A:up", "A:click"}));

    // A tap on A and a press on B in the same frame: A clicks, and B is held down afterwards.
    m_events.clear();
    // The pointer still rests on A and A is still selected from the first tap, so the expected
    // list starts at "A:down", without enter or select.
    change(m_centre + Vector2(-200, 0), true);
    change(m_centre + Vector2(-200, 0), false);
    change(m_centre + Vector2(200, 0), true);
    RunFrames(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(m_events, (std::vector<std::string>{"A:down", "A:up", "A:click", "A:exit", "B:enter",
                                                  "A:deselect", "B:select", "B:down"}));
    // The press on B outlives its frame, so a release one frame later still completes a click
    // there. The counter stays at 2, as it belongs to A's button.
    change(m_centre + Vector2(200, 0), false);
    RunFrames(1);
    EXPECT_EQ(m_events.back(), "B:click");
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerWithoutReenteringSharedParents)
{
    // The panel covers 300 to either side of the centre and 100 above and below. Left and Right
    // both lie inside it, with a gap between them.
    RectTransform* panel = MakeRect(*m_canvas, "Panel", {0, 0}, {600, 200});
    Recorded(*panel);
    Recorded(*MakeImage(*panel, "Left", {-150, 0}, {100, 100}));
    Recorded(*MakeImage(*panel, "Right", {150, 0}, {100, 100}));

    PointerFrame(m_centre + Vector2(-150, 0), false);
    // Jumps from one child to the other. Panel is a parent of both, so it gets no exit and no
    // second enter.
    PointerFrame(m_centre + Vector2(150, 0), false);
    // 500 up is beyond the panel's 100, so now Panel is left as well, after its child.
    PointerFrame(m_centre + Vector2(0, 500), false);
    EXPECT_EQ(m_events, (std::vector<std::string>{"Left:enter", "Panel:enter", "Left:exit", "Right:enter",
                                                  "Right:exit", "Panel:exit"}));
}

TEST_F(EventSystemTest, APressMovesTheSelectionAndTheSelectedObjectHearsEveryFrame)
{
    Recorder* a = Recorded(*MakeImage(*m_canvas, "A", {-200, 0}, {100, 100}));
    Recorded(*MakeImage(*m_canvas, "B", {200, 0}, {100, 100}));
    MakeImage(*m_canvas, "Plain", {0, 500}, {100, 100});

    Tap(m_centre + Vector2(-200, 0));
    EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), &a->GetSceneObject());
    // Read after the tap, because the tap's own frames may already have counted. Only the three
    // frames that follow are measured.
    const int before = a->updates;
    RunFrames(3);
    EXPECT_EQ(a->updates, before + 3);

    m_events.clear();
    Tap(m_centre + Vector2(200, 0));
    // The first two entries are "A:exit" and "B:enter" from the move, so the change of selection
    // starts at index 2, the old object before the new one.
    EXPECT_EQ(m_events[2], "A:deselect");
    EXPECT_EQ(m_events[3], "B:select");

    // A press on something that cannot be selected clears the selection.
    Tap(m_centre + Vector2(0, 500));
    EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, RaycastsListEveryHitFrontMostFirstAcrossCanvases)
{
    Canvas* overlay = MakeCanvas("Overlay");
    // The sorting order puts this canvas before the other one, so High leads the list. Within one
    // canvas the later sibling comes first, hence Low2 before Low1.
    overlay->SetSortingOrder(5);
    MakeImage(*m_canvas, "Low1", {0, 0}, {100, 100});
    MakeImage(*m_canvas, "Low2", {0, 0}, {100, 100});
    MakeImage(*overlay, "High", {0, 0}, {100, 100});
    // Spans 250 to 350 right of the centre, so it must be missing from the hits although its
    // canvas is in front.
    MakeImage(*overlay, "Elsewhere", {300, 0}, {100, 100});

    std::vector<RaycastResult> hits;
    EventSystem::Current().RaycastAll(m_centre, hits);
    std::vector<std::string> names;
    for (const RaycastResult& r : hits) names.push_back(r.gameObject->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"High", "Low2", "Low1"}));
}

TEST_F(EventSystemTest, WhatCannotBeHitLetsThePointerThroughToWhatIsBehind)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each gets both
        // the image and its holder and changes the one its case is about.
        void (*block)(Image& front, RectTransform& holder);
    };
    const Case cases[] = {
        {"raycast target off", [](Image& f, RectTransform&) { f.SetRaycastTarget(false); }},
        {"group not blocking", [](Image&, RectTransform& h)
         { h.GetSceneObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"hidden layer", [](Image&, RectTransform& h) { h.GetSceneObject().SetLayer(UILayers::Hide()); }},
        {"outside a mask", [](Image&, RectTransform& h) { h.GetSceneObject().AddComponent<RectMask>(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image* back = MakeImage(*m_canvas, "Back", {0, 0}, {400, 400});
        // The mask case shrinks the holder so that the centre lies outside it.
        RectTransform* holder = MakeRect(*m_canvas, "Holder", {150, 150}, {50, 50});
        // The offset undoes the holder's own, so Front is centred on the screen and covers Back
        // completely. Unless the case blocks it, Front would be the first hit.
        Image* front = MakeImage(*holder, "Front", {-150, -150}, {400, 400});
        c.block(*front, *holder);

        std::vector<RaycastResult> hits;
        EventSystem::Current().RaycastAll(m_centre, hits);
        // Must stop the test when nothing was hit, since front() on an empty vector is undefined.
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().graphic, back);
        // The next case builds its pair under the same canvas, so this pair has to go at once or
        // it could still be hit.
        GetScene().DestroyImmediate(&back->GetSceneObject());
        GetScene().DestroyImmediate(&holder->GetSceneObject());
    }
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableIgnoreClicks)
{
    RectTransform* panel = MakeRect(*m_canvas, "Panel", {0, 0}, {200, 200});
    auto* group = panel->GetSceneObject().AddComponent<CanvasGroup>();
    Image* image = MakeImage(*panel, "Button", {0, 0}, {100, 100});
    auto* button = image->GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };

    button->SetInteractable(false);
    Tap(m_centre);
    // The button is switched back on before the group goes off, so that the second tap tests the
    // group alone. Either switch is enough to block a click.
    button->SetInteractable(true);
    group->SetInteractable(false);
    Tap(m_centre);
    EXPECT_EQ(clicks, 0);

    // With both switches on the same tap counts, which shows that the earlier zero came from the
    // switches and not from a missed target.
    group->SetInteractable(true);
    Tap(m_centre);
    EXPECT_EQ(clicks, 1);
}
