/*
 * Tests searches through a scene object's children by name, by part of a name and by component,
 * then the screen helpers that size a rect and turn pointer pixels into world units. The search
 * tests build small trees through Make and compare the object returned, so search order decides
 * the outcome. The screen tests use the UI fixture, because their results depend on the screen
 * size.
 */
#include "framework/utils/SceneObjectUtils.h"

#include "engine/scene/Scene.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using Quarn::Utils::SceneObjectUtils;
using Snow::SceneObject;

namespace
{
class Marker : public Snow::Component
{
};

class SceneObjectUtilsTest : public SnowTest::EngineTest
{
protected:
    // A null parent makes a root object.
    SceneObject* Make(const std::string& name, SceneObject* parent)
    {
        return GetScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
};
}  // namespace

TEST_F(SceneObjectUtilsTest, FindChildComparesDirectChildrenFirstThenEachSubtreeInChildOrder)
{
    SceneObject* root = Make("X", nullptr);
    SceneObject* a = Make("A", root);
    SceneObject* b = Make("B", root);
    // This Target lies four levels below the root, through A, and the one under B only two. A's
    // whole subtree is searched before B's, so the deeper one wins.
    SceneObject* greatGrandchild = Make("Target", Make("A11", Make("A1", a)));
    Make("Target", b);

    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Target"), greatGrandchild);
    // Added last, yet found first, because no subtree is entered until the direct children have
    // been compared.
    SceneObject* direct = Make("Target", root);
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Target"), direct);
    // The root's own name is never compared.
    EXPECT_EQ(SceneObjectUtils::FindChild(a, "A"), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindChild(root, "Nothing"), nullptr);
    EXPECT_EQ(SceneObjectUtils::FindChild(nullptr, "A"), nullptr);
}

TEST_F(SceneObjectUtilsTest, FindChildContainNameLooksAtDirectChildrenOnlyAndMatchesCase)
{
    SceneObject* root = Make("Root", nullptr);
    SceneObject* row1 = Make("Row1", root);
    Make("Header", root);
    SceneObject* row2 = Make("MyRow2", root);
    // A grandchild whose name also contains "Row"; it must stay out of the result.
    Make("Row3", row1);

    EXPECT_EQ(SceneObjectUtils::FindChildContainName(root, "Row"), (std::vector<SceneObject*>{row1, row2}));
    EXPECT_TRUE(SceneObjectUtils::FindChildContainName(root, "row").empty());
    // An empty text is part of every name, so all three direct children match.
    EXPECT_EQ(SceneObjectUtils::FindChildContainName(root, "").size(), 3u);
}

TEST_F(SceneObjectUtilsTest, GetChildComponentIsEmptyWithoutTheChildOrTheComponent)
{
    SceneObject* root = Make("Root", nullptr);
    // Marked lies two levels below the root, so the component lookup goes deeper than the direct
    // children.
    Marker* marker = Make("Marked", Make("Holder", root))->AddComponent<Marker>();
    Make("Plain", root);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<Marker>(root, "Marked"), marker);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<Marker>(root, "Plain"), nullptr);
    EXPECT_EQ(SceneObjectUtils::GetChildComponent<Marker>(root, "Missing"), nullptr);
}

namespace
{
using SceneObjectUtilsScreenTest = SnowTest::UITest;
}  // namespace

TEST_F(SceneObjectUtilsScreenTest, FitScreenKeepsTheScreenAspectAtAWidthOf1280)
{
    Snow::Canvas* canvas = MakeCanvas();
    Snow::RectTransform* screen = MakeRect(*canvas, "Screen", {0, 0}, {10, 10});
    SceneObjectUtils::FitScreen(screen->GetSceneObject());
    // The width is fixed and the height follows the screen: 1280 / 1080 * 1920 is about 2275.6.
    EXPECT_EQ(screen->Size(), Snow::Vector2(1280.0f, 1280.0f / 1080.0f * 1920.0f));

    Snow::SceneObject* plain = GetScene().CreateObject("Plain");
    // Without a rect transform there is nothing to size, so the call logs an error and returns.
    SceneObjectUtils::FitScreen(*plain);
    EXPECT_TRUE(
        m_log.Has(Snow::LogLevel::Error, "[SceneObjectUtils] - FitScreen: \"Plain\" has no rect transform."));
}

TEST_F(SceneObjectUtilsScreenTest, InputToWorldPositionCentresAndRoundsHalvesToEven)
{
    struct Case
    {
        int screenWidth;
        Snow::Vector2 input;
        Snow::Vector2 expectedPixels;  // offset from the centre after rounding
    };
    // With a width of 1080, 542.5 is 2.5 from the centre and rounds to 2, while 543.5 is 3.5 away
    // and rounds to 4. On the y axis 957.5 gives -2.5, which rounds to -2.
    const Case cases[] = {
        {1080, {540, 960}, {0, 0}},        {720, {720, 640}, {360, 0}},    {1080, {542.5f, 962.5f}, {2, 2}},
        {1080, {543.5f, 957.5f}, {4, -2}}, {1080, {537.5f, 960}, {-2, 0}},
    };
    for (const Case& c : cases)
    {
        // Set before the conversion, which takes both its centre and its scale from the screen.
        Snow::Screen::SetSize(c.screenWidth, c.screenWidth == 720 ? 1280 : 1920);
        const Snow::Vector3 p = SceneObjectUtils::InputToWorldPosition(c.input);
        // Rounding is done in pixels, before scaling: 2 pixels at a width of 1080 become about
        // 2.37 units.
        EXPECT_FLOAT_EQ(p.x, c.expectedPixels.x * 1280.0f / float(c.screenWidth));
        EXPECT_FLOAT_EQ(p.y, c.expectedPixels.y * 1280.0f / float(c.screenWidth));
        EXPECT_EQ(p.z, 0.0f);
    }
    Snow::Screen::SetSize(720, 1280);
    // The right edge is 360 pixels from the centre, and 360 * 1280 / 720 is 640, half the fixed
    // width.
    EXPECT_FLOAT_EQ(SceneObjectUtils::InputToWorldPosition({720, 640}).x, 640.0f);
}
