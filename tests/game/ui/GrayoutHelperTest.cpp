#include "engine/ui/GrayscaleEffect.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/ui/GrayoutHelper.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

using namespace Snow;

namespace
{
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 1, 0, 1};
const Color kGray{0.5f, 0.5f, 0.5f, 1};

class GrayoutHelperTest : public SnowTest::UITest
{
protected:
    GrayoutHelperTest()
    {
        Canvas* canvas = MakeCanvas();
        m_root = MakeImage(*canvas, "Button", {0, 0}, {200, 80});
        m_sepia = MakeImage(*m_root, "Icon", {0, 0}, {20, 20});
        m_sepia->GetSceneObject().AddComponent<GrayscaleEffect>()->SetMode(UIEffectMode::Sepia);

        // A label with only an outline, one with a shadow and an outline, one with neither.
        m_outlined = MakeText("Outlined", kRed);
        m_outline = m_outlined->GetSceneObject().AddComponent<Outline>();
        m_outline->SetEffectColor(kBlue);
        m_both = MakeText("Both", kGreen);
        m_shadow = m_both->GetSceneObject().AddComponent<Shadow>();
        m_shadow->SetEffectColor(kYellow);
        m_bothOutline = m_both->GetSceneObject().AddComponent<Outline>();
        m_bothOutline->SetEffectColor(kBlue);
        m_plain = MakeText("Plain", kBlue);
        m_asleep = MakeText("Asleep", kRed);
        m_asleep->GetSceneObject().SetActive(false);

        m_helper = m_root->GetSceneObject().AddComponent<GrayoutHelper>();
    }

    Text* MakeText(const char* name, const Color& c)
    {
        Text* t = MakeRect(*m_root, name, {0, 0}, {100, 20})->GetSceneObject().AddComponent<Text>();
        t->SetColor(c);
        return t;
    }

    void ExpectDesigned()
    {
        EXPECT_EQ(m_outlined->GetColor(), kRed);
        EXPECT_EQ(m_outline->EffectColor(), kBlue);
        EXPECT_EQ(m_both->GetColor(), kGreen);
        EXPECT_EQ(m_shadow->EffectColor(), kYellow);
        EXPECT_EQ(m_bothOutline->EffectColor(), kBlue);
        EXPECT_EQ(m_plain->GetColor(), kBlue);
        EXPECT_EQ(m_asleep->GetColor(), kRed);
    }
    bool EffectOn(Image& image)
    {
        return image.GetSceneObject().GetComponent<GrayscaleEffect>()->IsEnabled();
    }

    Image* m_root;
    Image* m_sepia;
    Text* m_outlined;
    Outline* m_outline;
    Text* m_both;
    Shadow* m_shadow;
    Outline* m_bothOutline;
    Text* m_plain;
    Text* m_asleep;
    GrayoutHelper* m_helper;
};
}  // namespace

TEST_F(GrayoutHelperTest, NormalModeOnAFreshHelperLeavesTheDesignAndEveryEffectOff)
{
    m_helper->SetGray(false);
    ExpectDesigned();
    EXPECT_FALSE(EffectOn(*m_root));
    EXPECT_FALSE(EffectOn(*m_sepia));
    // The effect it added is greyscale; the one the icon had keeps its own mode.
    EXPECT_EQ(m_root->GetSceneObject().GetComponent<GrayscaleEffect>()->Mode(), UIEffectMode::Grayscale);
    EXPECT_EQ(m_sepia->GetSceneObject().GetComponent<GrayscaleEffect>()->Mode(), UIEffectMode::Sepia);
}

TEST_F(GrayoutHelperTest, GreyPaintsTextsWhiteWithGreyEffectsAndSwitchesImageEffectsOn)
{
    m_helper->SetGray(true);
    EXPECT_TRUE(m_helper->IsGray());
    EXPECT_TRUE(EffectOn(*m_root));
    EXPECT_TRUE(EffectOn(*m_sepia));
    EXPECT_EQ(m_outlined->GetColor(), Color::White());
    EXPECT_EQ(m_outline->EffectColor(), kGray);
    EXPECT_EQ(m_both->GetColor(), Color::White());
    EXPECT_EQ(m_shadow->EffectColor(), kGray);
    // The first shadow-kind effect of "Both" is its shadow, so its outline is greyed as the outline.
    EXPECT_EQ(m_bothOutline->EffectColor(), kGray);
    EXPECT_EQ(m_plain->GetColor(), Color::White());
    // Not active when the helper scanned: left as designed.
    EXPECT_EQ(m_asleep->GetColor(), kRed);
}

TEST_F(GrayoutHelperTest, NormalRestoresTheColoursOfTheOneScanWhateverHappenedMeanwhile)
{
    m_helper->SetGray(true);
    m_helper->SetGray(true);
    m_outlined->SetColor(kYellow);
    m_asleep->GetSceneObject().SetActive(true);
    m_helper->SetGray(false);
    EXPECT_FALSE(m_helper->IsGray());
    ExpectDesigned();
    EXPECT_FALSE(EffectOn(*m_root));

    m_helper->SetGray(true);
    EXPECT_EQ(m_asleep->GetColor(), kRed);
}

TEST_F(GrayoutHelperTest, PartsOfTheSubtreeDestroyedAfterTheScanAreSkipped)
{
    m_helper->Init();
    GetScene().DestroyImmediate(&m_both->GetSceneObject());
    GetScene().DestroyImmediate(&m_sepia->GetSceneObject());
    m_helper->SetGray(true);
    EXPECT_EQ(m_outlined->GetColor(), Color::White());
    EXPECT_TRUE(EffectOn(*m_root));
    m_helper->SetGray(false);
    EXPECT_EQ(m_outlined->GetColor(), kRed);
}
