/*
 * Checks the stretch modes of QuarnRectTransform against world rectangles worked out by hand, then
 * the helpers that scroll to either end. Each stretch case takes a fresh element under a parent of
 * known position, applies one mode and compares the resulting rectangle and pivot. Rectangles are
 * given as x, y, width and height, with y growing upwards.
 */
#include "engine/ui/ScrollRect.h"
#include "framework/ui/QuarnRectTransform.h"
#include "framework/ui/ScrollRectExtension.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

using namespace Snow;
using Quarn::UI::QuarnRectStretch;
using Quarn::UI::QuarnRectTransform;

namespace
{
class QuarnRectTransformTest : public SnowTest::UITest
{
protected:
    QuarnRectTransformTest()
    {
        Canvas* canvas = MakeCanvas();
        // The parent spans x 340..740, y 860..1060.
        m_parent = MakeRect(*canvas, "Parent", {0, 0}, {400, 200});
    }

    // A fresh element with leftovers that every mode must overwrite or keep as it says.
    RectTransform* Element()
    {
        RectTransform* rt = MakeRect(*m_parent, "Element", {7, 9}, {50, 60});
        // An off-centre x pivot makes it visible whether a mode keeps, replaces or merely uses it.
        rt->SetPivot({0.3f, 0.5f});
        return rt;
    }

    RectTransform* m_parent;
};
}  // namespace

TEST_F(QuarnRectTransformTest, EveryModePutsTheElementWhereItsPaddingsAndSizeSay)
{
    struct Case
    {
        const char* name;
        QuarnRectStretch mode;
        // The meaning depends on the mode. Horizontal modes take left padding, vertical offset,
        // right padding and height. Vertical modes take top padding in b, width in c and bottom
        // padding in d. Full stretch takes left, top, right and bottom paddings.
        float a, b, c, d;
        bool adjustPivot;
        Rect expected;
        Vector2 pivot;
    };
    // For the top edge, x is 340 + 10 = 350, the width 400 - 10 - 30 = 360 and y 1060 - 20 = 1040.
    // When the pivot is kept, the element hangs from its old pivot instead: at the top edge y is
    // 1060 - 0.5 * 20 = 1050, and at the left edge x is 340 - 0.3 * 40 = 328. The raised centre
    // line is 960 + 5, so y is 965 - 10 = 955. Negative paddings enlarge the element: 400 + 10 +
    // 10 = 420 wide.
    const Case cases[] = {
        {"top edge, pivot on it",
         QuarnRectStretch::HorizontalTop,
         10,
         0,
         30,
         20,
         true,
         {350, 1040, 360, 20},
         {0.3f, 1}},
        {"top edge, centre line on it",
         QuarnRectStretch::HorizontalTop,
         10,
         0,
         30,
         20,
         false,
         {350, 1050, 360, 20},
         {0.3f, 0.5f}},
        {"centre line, raised",
         QuarnRectStretch::HorizontalCenter,
         10,
         5,
         30,
         20,
         true,
         {350, 955, 360, 20},
         {0.3f, 0.5f}},
        {"bottom edge",
         QuarnRectStretch::HorizontalBottom,
         10,
         0,
         30,
         20,
         true,
         {350, 860, 360, 20},
         {0.3f, 0}},
        {"left edge", QuarnRectStretch::VerticalLeft, 0, 10, 40, 20, true, {340, 880, 40, 170}, {0, 0.5f}},
        {"left edge, pivot kept",
         QuarnRectStretch::VerticalLeft,
         0,
         10,
         40,
         20,
         false,
         {328, 880, 40, 170},
         {0.3f, 0.5f}},
        {"centred column",
         QuarnRectStretch::VerticalCenter,
         0,
         10,
         40,
         20,
         true,
         {520, 880, 40, 170},
         {0.5f, 0.5f}},
        {"right edge", QuarnRectStretch::VerticalRight, 0, 10, 40, 20, true, {700, 880, 40, 170}, {1, 0.5f}},
        {"full, pivot untouched",
         QuarnRectStretch::FullStretch,
         10,
         20,
         30,
         40,
         true,
         {350, 900, 360, 140},
         {0.3f, 0.5f}},
        {"negative paddings reach past the parent",
         QuarnRectStretch::FullStretch,
         -10,
         -10,
         -10,
         -10,
         false,
         {330, 850, 420, 220},
         {0.3f, 0.5f}},
        {"negative side padding",
         QuarnRectStretch::HorizontalTop,
         -10,
         0,
         0,
         20,
         true,
         {330, 1040, 410, 20},
         {0.3f, 1}},
    };
    for (const Case& c : cases)
    {
        // Adds the case name to any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        RectTransform* rt = Element();
        QuarnRectTransform::Stretch(*rt, c.mode, c.a, c.b, c.c, c.d, c.adjustPivot);
        SnowTest::ExpectRect(rt->WorldRect(), c.expected.x, c.expected.y, c.expected.width,
                             c.expected.height);
        EXPECT_EQ(rt->Pivot(), c.pivot);
        // Removed at once, so no element of an earlier case is left under the parent.
        GetScene().DestroyImmediate(&rt->GetSceneObject());
    }
}

TEST_F(QuarnRectTransformTest, TheNamedFunctionsMatchTheDispatcherAndAnUnknownModeChangesNothing)
{
    RectTransform* byName = Element();
    RectTransform* byMode = Element();
    // Four different numbers, so that two arguments swapped on the way to the named function would
    // show in the rectangle.
    QuarnRectTransform::StretchVerticalCenter(*byName, 3, 4, 5, 6, true);
    QuarnRectTransform::Stretch(*byMode, QuarnRectStretch::VerticalCenter, 3, 4, 5, 6, true);
    EXPECT_EQ(byName->WorldRect(), byMode->WorldRect());

    RectTransform* untouched = Element();
    const Rect before = untouched->WorldRect();
    // A value that names no mode must fall through without touching the element, even with the
    // pivot adjustment requested.
    QuarnRectTransform::Stretch(*untouched, static_cast<QuarnRectStretch>(7), 1, 2, 3, 4, true);
    EXPECT_EQ(untouched->WorldRect(), before);
    EXPECT_EQ(untouched->Pivot(), Vector2(0.3f, 0.5f));
}

TEST_F(QuarnRectTransformTest, ScrollHelpersGoToTheEnds)
{
    // The content is four times as high as the view, which leaves 300 units to scroll; without
    // that overflow the two ends would coincide.
    RectTransform* view = MakeRect(*m_parent, "View", {0, 0}, {100, 100});
    auto* scroll = view->GetSceneObject().AddComponent<ScrollRect>();
    scroll->SetContent(MakeRect(*view, "Content", {0, 0}, {100, 400}));

    // The bottom is position 0 and the top 1. Going to the bottom first means the later top check
    // cannot pass merely because the view started there.
    ScrollRectExtension::ScrollToBottom(*scroll);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    ScrollRectExtension::ScrollToTop(*scroll);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-5f);
}
