#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/CanvasHelper.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/VectorNear.h"

#include <gtest/gtest.h>

using namespace Snow;

namespace
{
class CanvasHelperTest : public SnowTest::UITest
{
protected:
    CanvasHelperTest() { CanvasHelper::ResetSharedState(); }
    ~CanvasHelperTest() override { CanvasHelper::ResetSharedState(); }

    CanvasHelper* MakeHelper(const char* name, Vector2 resolution, bool safeArea = true,
                             Camera* camera = nullptr)
    {
        Scene::BuildScope scope(GetScene());
        SceneObject* obj = GetScene().CreateObject(name);
        obj->AddComponent<RectTransform>();
        Canvas* canvas = obj->AddComponent<Canvas>();
        obj->AddComponent<CanvasScaler>();
        if (camera)
            canvas->SetWorldCamera(camera);
        if (safeArea)
        {
            RectTransform* sa = RectTransform::Create(GetScene(), "SafeArea", &obj->GetTransform());
            sa->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
            sa->SetSizeDelta({0, 0});
        }
        auto* helper = obj->AddComponent<CanvasHelper>();
        helper->m_resolutionX = resolution.x;
        helper->m_resolutionY = resolution.y;
        return helper;
    }

    Camera* MakeCamera(const char* name) { return GetScene().CreateObject(name)->AddComponent<Camera>(); }

    void CountEvents()
    {
        CanvasHelper::onOrientationChange += [this] { ++m_orientationEvents; };
        CanvasHelper::onResolutionChange += [this] { ++m_resolutionEvents; };
    }

    int m_orientationEvents = 0;
    int m_resolutionEvents = 0;
};
}  // namespace

TEST_F(CanvasHelperTest, TheLastRequestedResolutionIsSharedButOnlyHandedOutOnRequest)
{
    CanvasHelper* first = MakeHelper("First", {1360, 1125});
    CanvasHelper* second = MakeHelper("Second", {1080, 1920});

    EXPECT_THAT(CanvasHelper::GetReferenceResolution(), SnowTest::IsNear({1080, 1920}, 1e-5f));
    EXPECT_THAT(first->scaler->ReferenceResolution(), SnowTest::IsNear({1360, 1125}, 1e-5f));
    EXPECT_THAT(second->scaler->ReferenceResolution(), SnowTest::IsNear({1080, 1920}, 1e-5f));

    CanvasHelper::SetAllReferenceResolutions({720, 1280});
    EXPECT_THAT(first->scaler->ReferenceResolution(), SnowTest::IsNear({720, 1280}, 1e-5f));
    EXPECT_THAT(second->scaler->ReferenceResolution(), SnowTest::IsNear({720, 1280}, 1e-5f));
}

TEST_F(CanvasHelperTest, OnlyCanvasesWithoutACameraTakeTheSharedOne)
{
    Camera* own = MakeCamera("Own");
    Camera* shared = MakeCamera("Shared");
    CanvasHelper* withCamera = MakeHelper("With", {1080, 1920}, false, own);
    CanvasHelper* without = MakeHelper("Without", {1080, 1920}, false);

    CanvasHelper::SetAllCanvasCamera(shared);
    EXPECT_EQ(withCamera->canvas->WorldCamera(), own);
    EXPECT_EQ(without->canvas->WorldCamera(), shared);
    // A canvas made later is given it on creation.
    EXPECT_EQ(MakeHelper("Later", {1080, 1920}, false)->canvas->WorldCamera(), shared);
}

TEST_F(CanvasHelperTest, TheSafeAreaChildIsAnchoredToTheScreensSafeArea)
{
    struct Case
    {
        const char* name;
        bool set;
        Rect safe;
        Vector2 min, max;
    };
    const Case cases[] = {
        {"whole screen", false, {}, {0, 0}, {1, 1}},
        {"notch and home bar", true, {0, 60, 1080, 1800}, {0, 60.0f / 1920}, {1, 1860.0f / 1920}},
        {"rounded sides", true, {40, 0, 1000, 1920}, {40.0f / 1080, 0}, {1040.0f / 1080, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetScreen();
        if (c.set)
            Screen::SetSafeArea(c.safe);
        CanvasHelper* helper = MakeHelper("Canvas", {1080, 1920});
        RunFrames(1);
        ASSERT_NE(helper->safeAreaTransform, nullptr);
        EXPECT_THAT(helper->safeAreaTransform->AnchorMin(), SnowTest::IsNear(c.min, 1e-5f));
        EXPECT_THAT(helper->safeAreaTransform->AnchorMax(), SnowTest::IsNear(c.max, 1e-5f));
        // Only the anchors move.
        EXPECT_THAT(helper->safeAreaTransform->SizeDelta(), SnowTest::IsNear({0, 0}, 1e-5f));
        EXPECT_THAT(CanvasHelper::SafeAreaSize(),
                    SnowTest::IsNear({c.set ? c.safe.width : 1080, c.set ? c.safe.height : 1920}, 1e-3f));
        GetScene().DestroyImmediate(&helper->GetSceneObject());
    }
}

TEST_F(CanvasHelperTest, TurningAPhoneRaisesOneOrientationEventAndRefitsEverySafeAreaInThatFrame)
{
    CanvasHelper::SetMobilePlatform(true);
    CanvasHelper* a = MakeHelper("A", {1080, 1920});
    CanvasHelper* b = MakeHelper("B", {1080, 1920});
    CountEvents();
    RunFrames(1);

    Screen::SetSize(1920, 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetSafeArea({80, 0, 1760, 1080});
    RunFrames(1);

    EXPECT_EQ(m_orientationEvents, 1);
    EXPECT_EQ(m_resolutionEvents, 0);
    EXPECT_TRUE(CanvasHelper::isLandscape());
    for (CanvasHelper* h : {a, b})
    {
        EXPECT_THAT(h->safeAreaTransform->AnchorMin(), SnowTest::IsNear({80.0f / 1920, 0}, 1e-5f));
        EXPECT_THAT(h->safeAreaTransform->AnchorMax(), SnowTest::IsNear({1840.0f / 1920, 1}, 1e-5f));
    }

    RunFrames(3);
    EXPECT_EQ(m_orientationEvents, 1);
    Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
    RunFrames(1);
    EXPECT_EQ(m_orientationEvents, 2);
    EXPECT_FALSE(CanvasHelper::isLandscape());
}

TEST_F(CanvasHelperTest, ADesktopWindowReportsResolutionChangesOnly)
{
    MakeHelper("Canvas", {1080, 1920});
    CountEvents();
    RunFrames(1);

    Screen::SetSize(1600, 900);
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    RunFrames(2);
    EXPECT_EQ(m_resolutionEvents, 1);
    EXPECT_EQ(m_orientationEvents, 0);
    EXPECT_TRUE(CanvasHelper::isLandscape());

    Screen::SetSize(900, 1600);
    RunFrames(1);
    EXPECT_EQ(m_resolutionEvents, 2);
    EXPECT_FALSE(CanvasHelper::isLandscape());
}

TEST_F(CanvasHelperTest, WhenTheWatchingHelperGoesTheNextOneTakesOver)
{
    CanvasHelper* first = MakeHelper("First", {1080, 1920});
    CanvasHelper* second = MakeHelper("Second", {1080, 1920});
    CountEvents();
    GetScene().DestroyImmediate(&first->GetSceneObject());
    ASSERT_EQ(CanvasHelper::Helpers().size(), 1u);
    EXPECT_EQ(CanvasHelper::Helpers().front(), second);

    Screen::SetSize(1000, 1000);
    RunFrames(1);
    EXPECT_EQ(m_resolutionEvents, 1);
}

TEST_F(CanvasHelperTest, CanvasSizeIsTheFirstCanvasInUIUnitsAndNeedsAHelper)
{
    EXPECT_EQ(CanvasHelper::CanvasSize(), Vector2(0, 0));
    EXPECT_TRUE(m_log.Has(LogLevel::Error,
                          "[CanvasHelper] - CanvasSize() needs a live canvas helper; there is none."));

    MakeHelper("Canvas", {540, 960}, false);
    EXPECT_THAT(CanvasHelper::CanvasSize(), SnowTest::IsNear({540, 960}, 1e-3f));
    // Without a safe-area child the safe area is the whole canvas.
    EXPECT_THAT(CanvasHelper::SafeAreaSize(), SnowTest::IsNear({540, 960}, 1e-3f));
}
