#include "engine/core/Log.h"
#include "engine/font/Font.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Snow;

namespace
{
class ControlsTest : public SnowTest::UITest
{
protected:
    ControlsTest() { m_canvas = MakeCanvas(); }
    Canvas* m_canvas;
};
}  // namespace

TEST_F(ControlsTest, AnInputFieldEditsWhileSelectedAndReportsTheTextWhenLeft)
{
    Image* box = MakeImage(*m_canvas, "Name", {0, 0}, {300, 60});
    auto* field = box->GetSceneObject().AddComponent<InputField>();
    Text* shown = MakeRect(*box, "Text", {0, 0}, {300, 60})->GetSceneObject().AddComponent<Text>();
    field->SetTextComponent(shown);
    field->SetCharacterLimit(6);
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->onValueChanged += [&](const std::string& t) { changes.push_back(t); };
    field->onEndEdit += [&](const std::string& t) { ends.push_back(t); };

    field->AppendText("ignored");  // not focused yet
    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    field->AppendText("Zoë");
    field->AppendText("Skier");  // cut at six characters, never inside the two-byte ë
    field->Backspace();
    EXPECT_EQ(field->GetText(), "ZoëSk");
    EXPECT_EQ(shown->GetText(), "ZoëSk");
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "ZoëSki", "ZoëSk"}));

    Tap({540, 200});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"ZoëSk"}));
}

// Typing as the window platform delivers it: the frame's text with Backspace and Return in their places.
TEST_F(ControlsTest, TypedTextGoesIntoTheSelectedFieldAndReturnLetsGoOfIt)
{
    Image* box = MakeImage(*m_canvas, "Name", {0, 0}, {300, 60});
    auto* field = box->GetSceneObject().AddComponent<InputField>();
    field->SetCharacterLimit(10);
    std::vector<std::string> ends;
    field->onEndEdit += [&](const std::string& t) { ends.push_back(t); };

    Input::AddRawText("lost");
    RunFrames(1);
    EXPECT_FALSE(Input::TextInputWanted());
    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputWanted()) << "a focused field asks for the keyboard";

    Input::AddRawText("Zoe\b\bë");
    RunFrames(1);
    Input::AddRawText(" Ski\x01" "er");  // a stray control character types nothing
    RunFrames(1);
    EXPECT_EQ(field->GetText(), "Zë Skier");
    EXPECT_TRUE(ends.empty());

    Input::AddRawText("s\nignored");
    RunFrames(1);
    EXPECT_EQ(field->GetText(), "Zë Skiers");
    EXPECT_EQ(ends, (std::vector<std::string>{"Zë Skiers"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(EventSystem::Current().CurrentSelectedGameObject(), nullptr);
    EXPECT_FALSE(Input::TextInputWanted()) << "the keyboard is given back";

    // A press on the field types into it again; switching it off gives the keyboard back.
    Tap({540, 960});
    Input::AddRawText("!");
    RunFrames(1);
    EXPECT_EQ(field->GetText(), "Zë Skiers!");
    box->GetSceneObject().SetActive(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputWanted());
}

// The caret as the canvas draws it: just after the last character, where the text's alignment lays out its
// line, while the field is being edited; it blinks, and typing brings it back at once.
TEST_F(ControlsTest, TheCaretBlinksWhereTheTextEndsWhileTheFieldIsEdited)
{
    Image* box = MakeImage(*m_canvas, "Name", {0, 0}, {400, 80});  // x 340..740, y 920..1000
    auto* field = box->GetSceneObject().AddComponent<InputField>();
    Text* shown = MakeRect(*box, "Text", {0, 0}, {400, 80})->GetSceneObject().AddComponent<Text>();
    shown->SetFontSize(40);
    shown->SetColor(Color{0.1f, 0.2f, 0.3f, 1.0f});
    field->SetTextComponent(shown);
    auto caret = [&]() -> const UIDrawItem*
    {
        for (const UIDrawItem& item : m_canvas->BuildDrawList())
            if (field->Caret() && item.graphic == field->Caret())
                return &item;
        return nullptr;
    };
    RunFrames(2);
    EXPECT_EQ(caret(), nullptr) << "no caret before the field is edited";

    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    Input::AddRawText("Zoë");
    RunFrames(1);
    const float w = TextMetrics::Measure("Zoë", 40.0f).x;
    ASSERT_GT(w, 20.0f);
    const struct
    {
        TextAnchor alignment;
        float end;     // of the text's line
        float middle;  // of the line, up the screen
    } cases[] = {{TextAnchor::MiddleLeft, 340 + w, 960},
                 {TextAnchor::MiddleCenter, 540 + w / 2, 960},
                 {TextAnchor::MiddleRight, 740, 960},
                 {TextAnchor::UpperLeft, 340 + w, 1000 - 24},
                 {TextAnchor::LowerCenter, 540 + w / 2, 920 + 24}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        shown->SetAlignment(c.alignment);
        RunFrames(1);
        const UIDrawItem* bar = caret();
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(bar->rect.x, c.end);
        EXPECT_LE(bar->rect.x, c.end + 3.0f);
        EXPECT_NEAR(bar->rect.y + bar->rect.height / 2, c.middle, 0.5f);
        EXPECT_NEAR(bar->rect.height, 48.0f, 0.5f) << "a line tall";
        EXPECT_LT(bar->rect.width, 4.0f);
        EXPECT_EQ(bar->color, shown->GetColor());
    }

    // Backspace moves it back by the letter taken off.
    shown->SetAlignment(TextAnchor::MiddleLeft);
    Input::AddRawText("\b");
    RunFrames(1);
    ASSERT_NE(caret(), nullptr);
    EXPECT_NEAR(caret()->rect.x - (340 + TextMetrics::Measure("Zo", 40.0f).x), caret()->rect.width / 2, 0.5f);

    RunFrames(static_cast<int>(InputField::kCaretBlinkSeconds * 60) + 2);
    EXPECT_EQ(caret(), nullptr) << "blinked off";
    Input::AddRawText("e");
    RunFrames(1);
    EXPECT_NE(caret(), nullptr) << "typing shows it at once";

    Tap({540, 200});
    ASSERT_FALSE(field->IsFocused());
    RunFrames(int(InputField::kCaretBlinkSeconds * 2 * 60));
    EXPECT_EQ(caret(), nullptr) << "gone with the focus";
}

TEST_F(ControlsTest, AScrollViewPlacesItsContentByNormalizedPosition)
{
    RectTransform* view = MakeRect(*m_canvas, "View", {0, 0}, {200, 100});
    auto* scroll = view->GetSceneObject().AddComponent<ScrollRect>();
    RectTransform* content = MakeRect(*view, "Content", {0, 0}, {200, 500});
    scroll->SetContent(content);

    scroll->SetVerticalNormalizedPosition(1.0f);
    const Rect v = view->WorldRect();
    EXPECT_NEAR(content->WorldRect().y + 500, v.y + v.height, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-5f);

    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->WorldRect().y, v.y, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-5f);
}

TEST_F(ControlsTest, AtlasesHandOutSpritesByNameAndImagesTakeTheirNativeSize)
{
    SpriteAtlas atlas("Flags", 256, 128);
    atlas.AddSprite("flag_deu", {64, 32, 48, 32});
    atlas.SetTextureId(7);

    const SpritePtr flag = atlas.GetSprite("flag_deu");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->textureId, 7);
    EXPECT_FLOAT_EQ(flag->uv.x, 0.25f);
    EXPECT_FLOAT_EQ(flag->uv.height, 0.25f);

    EXPECT_EQ(atlas.GetSprite("flag_xyz"), nullptr);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "[SpriteAtlas] - No sprite \"flag_xyz\" in atlas \"Flags\"."));

    Image* image = MakeImage(*m_canvas, "Flag", {0, 0}, {10, 10});
    image->SetSprite(flag);
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform().Size(), Vector2(48, 32));
}

// No renderer runs here: the layout still measures with the font, as a drawn run does.
TEST_F(ControlsTest, TextsAreMeasuredWithTheFontWithoutARenderer)
{
    Text* text = MakeRect(*m_canvas, "T", {0, 0}, {10, 10})->GetSceneObject().AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("Level 12\nÜber");
    const Vector2 measured = Font::Shared().MeasureText("Level 12\nÜber", 20.0f);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), measured.x);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), measured.y);
    EXPECT_NE(text->PreferredWidth(), 8 * TextMetrics::kFallbackAdvance * 20);

    const Vector2 fallback = TextMetrics::MeasureFallback("Level 12\nÜber", 20.0f);
    EXPECT_FLOAT_EQ(fallback.x, 8 * TextMetrics::kFallbackAdvance * 20);
    EXPECT_FLOAT_EQ(fallback.y, 2 * TextMetrics::kFallbackLineHeight * 20);
}

TEST_F(ControlsTest, UITweensAnimateGroupsAndColoursAndAreKilledByTheirComponent)
{
    auto* group = m_canvas->GetSceneObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    Image* image = MakeImage(*m_canvas, "I", {0, 0}, {10, 10});
    UITweens::Fade(*group, 1.0f, 0.5f).SetEase(Ease::Linear);
    UITweens::ToColor(*image, {1, 0, 0, 1}, 0.5f);
    UITweens::AnchorPosX(image->GetRectTransform(), 100.0f, 1.0f).SetEase(Ease::Linear);

    RunSeconds(0.25f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.05f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));

    Tweens::Kill(&image->GetRectTransform());
    const float x = image->GetRectTransform().AnchoredPosition().x;
    EXPECT_GT(x, 50.0f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(image->GetRectTransform().AnchoredPosition().x, x);
}
