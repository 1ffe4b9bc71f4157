#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/VectorNear.h"

#include <gtest/gtest.h>

using namespace Snow;
using SnowTest::ExpectRect;

namespace
{
class RectTransformTest : public SnowTest::UITest
{
protected:
    RectTransformTest()
    {
        m_canvas = MakeCanvas();
        // 400 x 200 centred on the screen: x 340..740, y 860..1060.
        m_parent = MakeRect(*m_canvas, "Parent", {0, 0}, {400, 200});
        m_child = MakeRect(*m_parent, "Child", {0, 0}, {100, 100});
    }
    Canvas* m_canvas;
    RectTransform* m_parent;
    RectTransform* m_child;
};
}  // namespace

TEST_F(RectTransformTest, OffsetsMoveTheCornersAndKeepSizeDeltaAndAnchoredPositionInStep)
{
    m_child->SetAnchors({0, 0}, {1, 1});
    m_child->SetOffsetMin({10, 20});
    m_child->SetOffsetMax({-30, -40});

    ExpectRect(m_child->WorldRect(), 350, 880, 360, 140);
    EXPECT_THAT(m_child->SizeDelta(), SnowTest::IsNear({-40, -60}, 1e-3f));
    EXPECT_THAT(m_child->AnchoredPosition(), SnowTest::IsNear({-10, -10}, 1e-3f));
    EXPECT_THAT(m_child->Size(), SnowTest::IsNear({360, 140}, 1e-3f));
}

TEST_F(RectTransformTest, AnchorsAndPivotKeepAnchoredPositionAndSizeDeltaWhileOffsetsFollow)
{
    m_child->SetAnchoredPosition({15, -5});
    m_child->SetSizeDelta({60, 40});

    // Anchors move the element with them; the stored pair stays.
    m_child->SetAnchors({1, 1}, {1, 1});
    EXPECT_THAT(m_child->AnchoredPosition(), SnowTest::IsNear({15, -5}, 1e-3f));
    EXPECT_THAT(m_child->SizeDelta(), SnowTest::IsNear({60, 40}, 1e-3f));
    ExpectRect(m_child->WorldRect(), 740 + 15 - 30, 1060 - 5 - 20, 60, 40);

    // The pivot sits where the anchored position says, so the rect moves around it and the offsets change.
    m_child->SetPivot({0, 1});
    EXPECT_THAT(m_child->OffsetMin(), SnowTest::IsNear({15, -45}, 1e-3f));
    EXPECT_THAT(m_child->OffsetMax(), SnowTest::IsNear({75, -5}, 1e-3f));
    ExpectRect(m_child->WorldRect(), 755, 1015, 60, 40);
}

TEST_F(RectTransformTest, DerivedValuesStayConsistentThroughAnySequenceOfSetters)
{
    struct Step
    {
        int what;
        Vector2 value;
    };
    const Step steps[] = {{0, {0.2f, 0.1f}}, {1, {0.9f, 0.7f}}, {2, {0.3f, 0.8f}}, {3, {12, -7}},
                          {4, {-5, 30}},     {5, {4, 9}},       {6, {-11, -3}},    {2, {1, 0}},
                          {0, {0, 0.5f}},    {6, {20, 20}}};
    for (const Step& s : steps)
    {
        switch (s.what)
        {
            case 0:
                m_child->SetAnchorMin(s.value);
                break;
            case 1:
                m_child->SetAnchorMax(s.value);
                break;
            case 2:
                m_child->SetPivot(s.value);
                break;
            case 3:
                m_child->SetAnchoredPosition(s.value);
                break;
            case 4:
                m_child->SetSizeDelta(s.value);
                break;
            case 5:
                m_child->SetOffsetMin(s.value);
                break;
            case 6:
                m_child->SetOffsetMax(s.value);
                break;
        }
        const Vector2 ap = m_child->AnchoredPosition();
        const Vector2 sd = m_child->SizeDelta();
        const Vector2 pv = m_child->Pivot();
        EXPECT_THAT(m_child->OffsetMin(), SnowTest::IsNear(ap - sd * pv, 1e-3f));
        EXPECT_THAT(m_child->OffsetMax(), SnowTest::IsNear(ap + sd * (Vector2(1) - pv), 1e-3f));
        // The corners are where the anchors and offsets put them in the parent's rect.
        const Vector2 parentMin(340, 860);
        const Vector2 parentSize(400, 200);
        const Rect r = m_child->WorldRect();
        EXPECT_THAT(
            Vector2(r.x, r.y),
            SnowTest::IsNear(parentMin + parentSize * m_child->AnchorMin() + m_child->OffsetMin(), 1e-3f));
        EXPECT_THAT(
            Vector2(r.x + r.width, r.y + r.height),
            SnowTest::IsNear(parentMin + parentSize * m_child->AnchorMax() + m_child->OffsetMax(), 1e-3f));
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize)
{
    // A bar along the parent's top edge, 20 tall, and a stretched fill.
    m_child->SetAnchors({0, 1}, {1, 1});
    m_child->SetPivot({0.5f, 1});
    m_child->SetSizeDelta({0, 20});
    m_child->SetAnchoredPosition({0, 0});
    RectTransform* fill = MakeRect(*m_parent, "Fill", {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {1, 1});

    m_parent->SetSizeDelta({600, 400});

    ExpectRect(m_child->WorldRect(), 240, 1140, 600, 20);
    EXPECT_THAT(m_child->AnchoredPosition(), SnowTest::IsNear({0, 0}, 1e-3f));
    ExpectRect(fill->WorldRect(), 240, 760, 600, 400);
}

TEST_F(RectTransformTest, ATransformMovedDirectlyIsReadBackAndKeptExactly)
{
    m_child->SetAnchors({0.25f, 0.75f}, {0.25f, 0.75f});
    const Vector3 odd(123.456f, -78.9f, 3.0f);
    m_child->GetTransform().SetLocalPosition(odd);

    // The anchor point lies at (-100, 50) from the parent's centre.
    EXPECT_THAT(m_child->AnchoredPosition(), SnowTest::IsNear({223.456f, -128.9f}, 1e-3f));
    m_child->WorldRect();
    RunFrames(2);
    EXPECT_EQ(m_child->GetTransform().LocalPosition(), odd);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsGivesTheSizeWhateverTheAnchorSpread)
{
    m_child->SetAnchors({0.25f, 0}, {0.75f, 1});
    m_child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    m_child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    EXPECT_THAT(m_child->Size(), SnowTest::IsNear({50, 300}, 1e-3f));
    EXPECT_THAT(m_child->SizeDelta(), SnowTest::IsNear({-150, 100}, 1e-3f));
}
