/*
 * Draws small canvases in a real window and samples pixels of the finished frame to check filled
 * images, masks, greyscale, group alpha and outlined text. Each test builds its scene under one
 * canvas, runs frames, grabs the frame and then reads pixels, in that order, since Pixel sees only
 * what Grab stored. Positions are offsets from the canvas centre with y upwards, so an offset (x,
 * y) lands on pixel (270 + x, 480 + y).
 */
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GrayscaleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/window/WindowFixture.h"

namespace SnowTest
{

using namespace Snow;

namespace
{
// Canvas units are pixels of a 540 x 960 layout; the window is that size, so one unit is one pixel.
RectTransform* MakeRect(Scene& scene, Component& parent, const char* name, Vector2 pos, Vector2 size)
{
    RectTransform* rt = RectTransform::Create(scene, name, &parent.GetTransform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* MakeImage(Scene& scene, Component& parent, const char* name, Vector2 pos, Vector2 size, const Color& c)
{
    Image* img = MakeRect(scene, parent, name, pos, size)->GetSceneObject().AddComponent<Image>();
    img->SetColor(c);
    return img;
}
}  // namespace

class UiDrawTest : public WindowTest
{
protected:
    Canvas* MakeCanvas()
    {
        SceneObject* obj = GetScene().CreateObject("Canvas");
        obj->AddComponent<RectTransform>();
        auto* scaler = obj->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({540, 960});
        return obj->AddComponent<Canvas>();
    }
    // Compares channel by channel and ignores alpha. With the default tolerance, a match with
    // black means that each channel is at most 40.
    bool Near(const Color32& c, int r, int g, int b, int tol = 40) const
    {
        return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
    }
};

TEST_F(UiDrawTest, FilledImageShowsOnlyItsFilledPart)
{
    // No camera and nobody asks for the render system: the window still draws the canvas.
    Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage(GetScene(), *canvas, "Bar", {0, 400}, {400, 40}, Color::FromBytes(255, 40, 40));
    bar->SetType(Image::Type::Filled);
    // A quarter of 400 leaves 100 pixels, x 70..170, so the sample at x 100 is filled and the one
    // at x 300 is not.
    bar->SetFillAmount(0.25f);
    RunFrames(2);
    Grab();
    // The bar spans x 70..470 at y 860..900 (centre 480 + 400).
    EXPECT_TRUE(Near(Pixel(100, 880), 255, 40, 40)) << "filled part";
    EXPECT_TRUE(Near(Pixel(300, 880), 0, 0, 0)) << "past the fill";
}

TEST_F(UiDrawTest, MasksGroupsAndGreyscaleShapeWhatIsDrawn)
{
    GetScene().GetSystem<RenderSystem>();
    Canvas* canvas = MakeCanvas();
    RectTransform* window = MakeRect(GetScene(), *canvas, "Masked", {-150, 0}, {100, 100});
    window->GetSceneObject().AddComponent<RectMask>();
    // Centred at x 120, the mask spans x 70..170 while this image spans -30..270, so x 60 lies
    // inside the image but outside the mask.
    MakeImage(GetScene(), *window, "Big", {0, 0}, {300, 300}, Color::FromBytes(40, 220, 60));

    Image* grey = MakeImage(GetScene(), *canvas, "Grey", {150, 0}, {100, 100}, Color::FromBytes(255, 40, 40));
    grey->GetSceneObject().AddComponent<GrayscaleEffect>()->SetMode(UIEffectMode::Grayscale);

    RectTransform* faded = MakeRect(GetScene(), *canvas, "Faded", {0, -200}, {100, 100});
    // The alpha sits on the parent, so the white child is dimmed only through its group: 255 * 0.5
    // over black gives about 128.
    faded->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage(GetScene(), *faded, "White", {0, 0}, {100, 100}, Color::White());
    RunFrames(2);
    Grab();
    MaybeSave("ui_masks");

    EXPECT_TRUE(Near(Pixel(120, 480), 40, 220, 60)) << "inside the mask";
    EXPECT_TRUE(Near(Pixel(60, 480), 0, 0, 0)) << "outside the mask, inside the image";
    const Color32 g = Pixel(420, 480);
    // A small spread between channels would also hold for black, so red must stay above 60 as
    // well.
    EXPECT_LT(Saturation(g), 16);
    EXPECT_GT(g.r, 60);
    const Color32 f = Pixel(270, 280);
    EXPECT_TRUE(Near(f, 128, 128, 128, 20)) << int(f.r);
}

TEST_F(UiDrawTest, OutlinedTextHasBothFaceAndOutlinePixels)
{
    GetScene().GetSystem<RenderSystem>();
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(GetScene(), *canvas, "Label", {0, 0}, {400, 120});
    auto* text = rt->GetSceneObject().AddComponent<Text>();
    text->SetText("Level 12");
    text->SetFontSize(64);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::White());
    auto* outline = rt->GetSceneObject().AddComponent<Outline>();
    outline->SetEffectColor(Color::FromBytes(255, 0, 0));
    outline->SetEffectDistance({3, -3});
    RunFrames(2);
    Grab();
    MaybeSave("ui_text");
    int face = 0;
    int edge = 0;
    int outside = 0;
    // The bounds are the label's own box, 400 x 120 around (270, 480). Blended pixels between
    // white and red can fall into neither count.
    for (int y = 420; y < 540; ++y)
        for (int x = 70; x < 470; ++x)
        {
            const Color32 c = Pixel(x, y);
            face += Near(c, 255, 255, 255, 30) ? 1 : 0;
            edge += Near(c, 255, 0, 0, 40) ? 1 : 0;
        }
    // This column starts 60 pixels above the label's box, where neither glyphs nor outline may
    // leave a trace.
    for (int y = 600; y < 700; ++y) outside += Near(Pixel(270, y), 0, 0, 0, 5) ? 0 : 1;
    EXPECT_GT(face, 800);
    EXPECT_GT(edge, 400);
    EXPECT_EQ(outside, 0);
}

}  // namespace SnowTest
