/*
 * Checks UI helpers that list what lies under the pointer, copy a row several times, size an
 * object to the screen and turn pointer input into world units. The fixture registers a template
 * under a name, and rows instantiated from it can be copied, while an object built by hand is
 * refused. Refusals do not throw: they show up as an empty result or as an error in the captured
 * log, which the tests compare by its exact text.
 */
#include "engine/scene/Resources.h"
#include "framework/ui/QuarnUIUtility.h"
#include "framework/ui/SceneObjectUIUtils.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

using namespace Snow;
using Quarn::Utils::QuarnUIUtility;
using Quarn::Utils::SceneObjectUIUtils;

namespace
{
// Has no behaviour of its own; it gives the copy helper a component type to copy by and return.
class RowUnit : public Component
{
};

class QuarnUIUtilityTest : public SnowTest::UITest
{
protected:
    QuarnUIUtilityTest()
    {
        Resources::RegisterTemplate("Test/RowUnit",
                                    [](Scene& scene)
                                    {
                                        RectTransform* rt = RectTransform::Create(scene, "Row");
                                        // A position other than zero, so a copy that lost its
                                        // local placement would be noticed.
                                        rt->GetTransform().SetLocalPosition({3, 4, 0});
                                        rt->GetSceneObject().AddComponent<RowUnit>();
                                        return &rt->GetSceneObject();
                                    });
    }
};
}  // namespace

TEST_F(QuarnUIUtilityTest, RaycastResultsAtThePointerComeFrontMostFirst)
{
    Canvas* canvas = MakeCanvas();
    MakeImage(*canvas, "Back", {0, 0}, {300, 300});
    MakeImage(*canvas, "Front", {0, 0}, {100, 100});
    // The point is the centre of the canvas and lies inside both images. "Front" was made later
    // under the same parent, so it is drawn on top and must come first.
    PointerFrame({540, 960}, false);

    const auto hits = QuarnUIUtility::GetEventSystemRaycastResults();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->GetName(), "Front");
    EXPECT_EQ(hits[1].gameObject->GetName(), "Back");
}

TEST_F(QuarnUIUtilityTest, CreateUIObjsMakesActiveCopiesUnderTheParentKeepingTheirLocalPlacement)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect(*canvas, "List", {100, 0}, {300, 300});
    SceneObject* unitObj = GetScene().Instantiate("Test/RowUnit", &list->GetTransform());
    // The source is switched off so that the check for active copies proves the helper switches
    // them on itself.
    unitObj->SetActive(false);
    RowUnit* unit = unitObj->GetComponent<RowUnit>();

    const auto rows = QuarnUIUtility::CreateUIObjs(&list->GetTransform(), unit, 3);
    ASSERT_EQ(rows.size(), 3u);
    for (RowUnit* row : rows)
    {
        ASSERT_NE(row, unit);
        EXPECT_TRUE(row->GetSceneObject().ActiveSelf());
        EXPECT_EQ(row->GetTransform().GetParent(), &list->GetTransform());
        EXPECT_EQ(row->GetTransform().LocalPosition(), Vector3(3, 4, 0));
    }
    // The source and its three copies; the source stays in the list.
    EXPECT_EQ(list->GetTransform().ChildCount(), 4);

    // A count of 0 gives an empty result, and a null parent leaves the copy at the root of the
    // scene.
    EXPECT_TRUE(QuarnUIUtility::CreateUIObjs(&list->GetTransform(), unit, 0).empty());
    const auto loose = QuarnUIUtility::CreateUIObjs<RowUnit>(nullptr, unit, 1);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0]->GetTransform().GetParent(), nullptr);
}

TEST_F(QuarnUIUtilityTest, CreateUIObjsOfAnObjectWithoutTemplateLogsAndMakesNothing)
{
    RowUnit* handMade = GetScene().CreateObject("HandMade")->AddComponent<RowUnit>();
    EXPECT_TRUE(QuarnUIUtility::CreateUIObjs<RowUnit>(nullptr, handMade, 2).empty());
    EXPECT_TRUE(
        m_log.Has(LogLevel::Error,
                  "[QuarnGameUtility] - \"HandMade\" was not made from a template and cannot be copied."));
    // A null source also gives an empty result instead of failing.
    EXPECT_TRUE(QuarnUIUtility::CreateUIObjs<RowUnit>(nullptr, nullptr, 2).empty());
}

TEST_F(QuarnUIUtilityTest, FitScreenKeepsTheScreenAspectAtAWidthOf1280)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* screen = MakeRect(*canvas, "Screen", {0, 0}, {10, 10});
    SceneObjectUIUtils::FitScreen(screen->GetSceneObject());
    // The width is fixed at 1280 and the height follows the 1080 by 1920 screen: 1280 / 1080 *
    // 1920 is about 2275.6.
    EXPECT_EQ(screen->Size(), Vector2(1280.0f, 1280.0f / 1080.0f * 1920.0f));

    SceneObject* plain = GetScene().CreateObject("Plain");
    SceneObjectUIUtils::FitScreen(*plain);
    EXPECT_TRUE(
        m_log.Has(LogLevel::Error, "[SceneObjectUtils] - FitScreen: \"Plain\" has no rect transform."));
}

TEST_F(QuarnUIUtilityTest, InputToWorldPositionCentresAndRoundsHalvesToEven)
{
    struct Case
    {
        int screenWidth;
        Vector2 input;
        Vector2 expectedPixels;  // offset from the centre after rounding
    };
    // On a 1080 by 1920 screen the centre is (540, 960). The offsets 2.5 and -2.5 round to 2 and
    // -2, while 3.5 rounds to 4, so a half goes to the even neighbour. Rounding always away from
    // zero would give 3 and -3 for the first two.
    const Case cases[] = {
        {1080, {540, 960}, {0, 0}},        {720, {720, 640}, {360, 0}},    {1080, {542.5f, 962.5f}, {2, 2}},
        {1080, {543.5f, 957.5f}, {4, -2}}, {1080, {537.5f, 960}, {-2, 0}},
    };
    for (const Case& c : cases)
    {
        // The height goes with the width, as the y centre is taken from it: 640 for the narrow
        // screen, 960 for the wide one.
        Screen::SetSize(c.screenWidth, c.screenWidth == 720 ? 1280 : 1920);
        const Vector3 p = SceneObjectUIUtils::InputToWorldPosition(c.input);
        // Rounding happens in pixels, before scaling to a width of 1280; the other order would
        // give different values.
        EXPECT_FLOAT_EQ(p.x, c.expectedPixels.x * 1280.0f / float(c.screenWidth));
        EXPECT_FLOAT_EQ(p.y, c.expectedPixels.y * 1280.0f / float(c.screenWidth));
        EXPECT_EQ(p.z, 0.0f);
    }
    Screen::SetSize(720, 1280);
    // The right edge is 360 pixels from the centre, and 360 * 1280 / 720 = 640, half the fixed
    // width.
    EXPECT_FLOAT_EQ(SceneObjectUIUtils::InputToWorldPosition({720, 640}).x, 640.0f);
}
