/*
 * Builds small canvases on a 1080 x 1920 screen and checks the draw list and layout they produce.
 * Sizes are given in UI units, which the canvas scale factor turns into pixels, while world rects
 * and draw items are in pixels. The draw list is built from the object tree on request, so the
 * tests change a component and build again, with no frame in between. Most rects are centred,
 * which puts them around pixel (540, 960).
 */
#include "engine/scene/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GrayscaleEffect.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayers.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Snow;
using SnowTest::ExpectRect;

namespace
{
class CanvasTest : public SnowTest::UITest
{
protected:
    // Builds a new draw list and returns the object names from the first drawn to the last, so the
    // final name is on top.
    std::vector<std::string> DrawnNames(Canvas& canvas)
    {
        std::vector<std::string> names;
        for (const UIDrawItem& item : canvas.BuildDrawList())
            names.push_back(item.graphic->GetSceneObject().GetName());
        return names;
    }
};
}  // namespace

// The scale is the screen width over the reference width at match 0, and the same for heights at
// match 1. Between them the two ratios are blended as powers: at 0.5, 0.794 and 1.707 give the
// root of their product, about 1.164, and not their average of 1.25. A reference with a zero side
// gives 1 instead of a division by zero.
TEST(CanvasScaler, FitsTheReferenceResolutionToTheScreen)
{
    struct Case
    {
        Vector2 reference;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.5f, 2.0f},
        {{1360, 1125}, 0.0f, 1080.0f / 1360.0f},
        {{1360, 1125}, 1.0f, 1920.0f / 1125.0f},
        {{1360, 1125}, 0.5f, std::sqrt(1080.0f / 1360.0f * 1920.0f / 1125.0f)},
        {{0, 1125}, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        CanvasScaler scaler;
        scaler.SetReferenceResolution(c.reference);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor({1080, 1920}), c.expected, 1e-4f);
    }
}

TEST_F(CanvasTest, CoversTheScreenInUIUnitsAndFollowsItsSize)
{
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetSceneObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({540, 960});
    RectTransform* full = MakeRect(*canvas, "Full", {0, 0}, {0, 0});
    // Anchors at opposite corners with a size of 0 make the rect as large as its parent, so it
    // shows the canvas size directly.
    full->SetAnchors({0, 0}, {1, 1});

    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas->GetRectTransform().Size(), Vector2(540, 960));
    ExpectRect(full->WorldRect(), 0, 0, 1080, 1920);

    // Both sides shrink by the same ratio, so the scale becomes 1.333 whatever the match value. No
    // frame runs before the rect is read again.
    Screen::SetSize(720, 1280);
    ExpectRect(full->WorldRect(), 0, 0, 720, 1280);
    EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 540.0f, 1e-5f);
}

TEST_F(CanvasTest, DrawsInChildOrderSoTheLastSiblingIsOnTop)
{
    Canvas* canvas = MakeCanvas();
    Image* a = MakeImage(*canvas, "A", {0, 0}, {10, 10});
    Image* b = MakeImage(*canvas, "B", {0, 0}, {10, 10});
    MakeImage(*a, "A1", {0, 0}, {10, 10});
    EXPECT_EQ(DrawnNames(*canvas), (std::vector<std::string>{"A", "A1", "B"}));

    // Moving A takes its child along, since a subtree is drawn as one block right after its
    // parent.
    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(DrawnNames(*canvas), (std::vector<std::string>{"B", "A", "A1"}));

    // Skipped: switched-off objects, disabled graphics, subtrees on the hidden layer.
    b->SetEnabled(false);
    // A1 keeps its own layer, yet it is left out because its parent is on the hidden one.
    a->GetSceneObject().SetLayer(UILayers::Hide());
    EXPECT_TRUE(DrawnNames(*canvas).empty());
}

TEST_F(CanvasTest, GroupAlphasMultiplyDownTheTreeAndInvisibleGraphicsAreLeftOut)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* outer = MakeRect(*canvas, "Outer", {0, 0}, {100, 100});
    outer->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner = MakeRect(*outer, "Inner", {0, 0}, {100, 100});
    auto* innerGroup = inner->GetSceneObject().AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    Image* image = inner->GetSceneObject().AddComponent<Image>();
    // The two groups and the colour multiply to 0.5 * 0.5 * 0.8 = 0.2. Only alpha is affected, and
    // the group on the image's own object counts too.
    image->SetColor({1, 0, 0, 0.8f});

    const auto& items = canvas->BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(items[0].color.r, 1.0f);

    innerGroup->SetAlpha(0.0f);
    EXPECT_TRUE(canvas->BuildDrawList().empty());
}

TEST_F(CanvasTest, MasksClipWhatIsBelowThemWhileEnabled)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect(*canvas, "View", {0, 0}, {100, 100});
    auto* mask = view->GetSceneObject().AddComponent<RectMask>();
    RectTransform* inner = MakeRect(*view, "Inner", {0, 0}, {60, 300});
    inner->GetSceneObject().AddComponent<RectMask>();
    MakeImage(*inner, "Tall", {0, 0}, {500, 500});

    const auto& items = canvas->BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0].clipped);
    // The outer mask covers x 490 to 590 and y 910 to 1010, the inner one x 510 to 570 and y 810
    // to 1110. The clip is what they share.
    ExpectRect(items[0].clip, 510, 910, 60, 100);

    // With the outer mask off, only the inner one clips, over its full height of 300.
    mask->SetEnabled(false);
    ExpectRect(canvas->BuildDrawList()[0].clip, 510, 810, 60, 300);
}

TEST_F(CanvasTest, ItemsCarrySpriteFillEffectsAndTextSize)
{
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetSceneObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({540, 960});
    SpriteAtlas atlas("Icons", 64, 64);
    atlas.AddSprite("wide", {0, 0, 40, 10});

    Image* bar = MakeImage(*canvas, "Bar", {0, 0}, {100, 100});
    bar->SetSprite(atlas.GetSprite("wide"));
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(0.25f);
    bar->SetPreserveAspect(true);
    bar->GetSceneObject().AddComponent<GrayscaleEffect>()->SetMode(UIEffectMode::Grayscale);

    Text* label = MakeRect(*canvas, "Label", {0, 0}, {100, 20})->GetSceneObject().AddComponent<Text>();
    label->SetFontSize(30);
    auto* outline = label->GetSceneObject().AddComponent<Outline>();
    outline->SetEffectColor({0, 0, 1, 1});
    // A disabled effect must not appear in the item, which is why one effect is expected and not
    // two.
    label->GetSceneObject().AddComponent<Shadow>()->SetEnabled(false);

    const auto& items = canvas->BuildDrawList();
    ASSERT_EQ(items.size(), 2u);
    const UIDrawItem& img = items[0];
    EXPECT_EQ(img.image, bar);
    EXPECT_EQ(img.sprite->name, "wide");
    // The fill is handed on as a fraction. The rect below keeps its full width of 200 pixels and
    // is not cut to a quarter.
    EXPECT_FLOAT_EQ(img.fill, 0.25f);
    EXPECT_EQ(img.effectMode, UIEffectMode::Grayscale);
    // 200 x 200 pixels with a 4 : 1 sprite, centred: 200 x 50.
    ExpectRect(img.rect, 440, 935, 200, 50);

    const UIDrawItem& txt = items[1];
    EXPECT_EQ(txt.text, label);
    // The font size of 30 units is doubled by the canvas scale. The outline distance is in pixels
    // as well.
    EXPECT_FLOAT_EQ(txt.fontPixels, 60.0f);
    ASSERT_EQ(txt.effectCount, 1);
    EXPECT_TRUE(txt.effects[0].outline);
    EXPECT_EQ(txt.effects[0].distance, Vector2(2, -2));
}

TEST_F(CanvasTest, CanvasesAreListedInSortOrder)
{
    Canvas* top = MakeCanvas("Top");
    Canvas* bottom = MakeCanvas("Bottom");
    Canvas* middle = MakeCanvas("Middle");
    // The sort orders differ from the order of creation. The middle canvas sets none and falls
    // between -1 and 10.
    top->SetSortingOrder(10);
    bottom->SetSortingOrder(-1);
    auto& ui = GetScene().GetSystem<UISystem>();
    EXPECT_EQ(ui.Canvases(), (std::vector<Canvas*>{bottom, middle, top}));

    // The list must drop the canvas at once, or it would hold a pointer to a destroyed object.
    GetScene().DestroyImmediate(&middle->GetSceneObject());
    EXPECT_EQ(ui.Canvases(), (std::vector<Canvas*>{bottom, top}));
}

TEST_F(CanvasTest, ANestedCanvasDrawsItsOwnSubtreeWithTheOuterScale)
{
    Canvas* outer = MakeCanvas();
    outer->GetSceneObject().AddComponent<CanvasScaler>()->SetReferenceResolution({540, 960});
    MakeImage(*outer, "OuterImage", {0, 0}, {10, 10});
    RectTransform* panel = MakeRect(*outer, "Panel", {50, 0}, {100, 100});
    Canvas* inner = panel->GetSceneObject().AddComponent<Canvas>();
    MakeImage(*panel, "InnerImage", {0, 0}, {10, 10});

    EXPECT_FALSE(inner->IsRootCanvas());
    EXPECT_EQ(DrawnNames(*outer), (std::vector<std::string>{"OuterImage"}));
    EXPECT_EQ(DrawnNames(*inner), (std::vector<std::string>{"InnerImage"}));
    // The inner canvas has no scaler and takes the scale 2 from the outer one. Its panel lies 50
    // units to the right, so the image is centred at x 540 + 100 = 640 and is 20 pixels wide, from
    // 630 to 650.
    EXPECT_FLOAT_EQ(inner->ScaleFactor(), 2.0f);
    // The nested canvas is laid out as an ordinary rect of the outer one.
    ExpectRect(inner->BuildDrawList()[0].rect, 630, 950, 20, 20);
}
