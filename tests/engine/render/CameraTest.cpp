#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorNear.h"

#include <gtest/gtest.h>

namespace SnowTest
{

using namespace Snow;

class CameraTest : public EngineTest
{
protected:
    CameraTest() { Screen::SetSize(1080, 1920); }
    ~CameraTest() override { Screen::SetSize(1080, 1920); }

    /// The game's camera: orthographic size 9, looking back up the slope from above.
    Camera* GameCamera()
    {
        SceneObject* o = GetScene().CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({0.0f, 16.0f, 12.0f});
        o->GetTransform().SetEulerAngles({55.0f, 180.0f, 0.0f});
        auto* c = o->AddComponent<Camera>();
        c->SetOrthographicSize(9.0f);
        return c;
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip)
{
    Camera* ortho = GameCamera();
    SceneObject* po = GetScene().CreateObject("Perspective");
    po->GetTransform().SetPosition({1.0f, 3.0f, -4.0f});
    po->GetTransform().SetEulerAngles({20.0f, 30.0f, 5.0f});
    auto* persp = po->AddComponent<Camera>();
    persp->SetOrthographic(false);
    persp->SetFieldOfView(50.0f);

    const Vector3 points[] = {{0, 0, 0}, {3.5f, 0, 6}, {-4, 1.2f, -10}, {2, 5, 20}, {-0.25f, 0.1f, 2}};
    for (Camera* cam : {ortho, persp})
        for (const Vector3& p : points)
        {
            const Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_THAT(cam->ScreenToWorldPoint(s), SnowTest::IsNear(p, 1e-3f));
        }
}

TEST_F(CameraTest, FittedGameCameraShowsAboutTenUnitsAcrossWithWorldXOnTheLeft)
{
    Camera* cam = GameCamera();
    // The side walls go where the bottom corners of the screen meet depth 10.
    const Vector3 left = cam->ScreenToWorldPoint({0.0f, 0.0f, 10.0f});
    const Vector3 right = cam->ScreenToWorldPoint({1080.0f, 0.0f, 10.0f});
    EXPECT_NEAR(left.x - right.x, 2.0f * 9.0f * 1080.0f / 1920.0f, 1e-3f);
    EXPECT_NEAR(left.x, -right.x, 1e-3f);
    // Looking back up the slope, +x is on the left of the screen and the course ahead (+z) lower down.
    EXPECT_GT(left.x, 0.0f);
    const Vector3 ahead = cam->WorldToScreenPoint({0.0f, 0.0f, 5.0f});
    const Vector3 behind = cam->WorldToScreenPoint({0.0f, 0.0f, -5.0f});
    EXPECT_LT(ahead.y, behind.y);
    // The screen centre lies on the camera's forward ray, at the depth asked for.
    const Vector3 centre = cam->ScreenToWorldPoint({540.0f, 960.0f, 7.0f});
    EXPECT_THAT(centre, SnowTest::IsNear(
                            cam->GetTransform().Position() + cam->GetTransform().Forward() * 7.0f, 1e-3f));
    EXPECT_NEAR(cam->WorldToScreenPoint(centre).z, 7.0f, 1e-4f);
}

TEST_F(CameraTest, SizeAndViewportFollowTheScreen)
{
    Camera* cam = GameCamera();
    const Vector3 p{2.0f, 0.0f, 3.0f};
    const Vector3 before = cam->WorldToScreenPoint(p);
    // Doubling the size halves the distance from the centre in pixels.
    cam->SetOrthographicSize(18.0f);
    const Vector3 zoomed = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(zoomed.x - 540.0f, (before.x - 540.0f) * 0.5f, 1e-2f);
    EXPECT_NEAR(zoomed.y - 960.0f, (before.y - 960.0f) * 0.5f, 1e-2f);
    // A bad size is refused with a warning and changes nothing.
    cam->SetOrthographicSize(0.0f);
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 18.0f);
    EXPECT_TRUE(m_log.Has(LogLevel::Warning, "Camera: orthographic size 0 ignored (must be above 0)"));
    // The right half of the screen as viewport maps the centre of the view there.
    cam->SetViewport({0.5f, 0.0f, 0.5f, 1.0f});
    const Vector3 c = cam->WorldToScreenPoint(cam->ScreenToWorldPoint({810.0f, 960.0f, 5.0f}));
    EXPECT_NEAR(c.x, 810.0f, 1e-2f);
    EXPECT_FLOAT_EQ(cam->PixelRect().x, 540.0f);
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCamera)
{
    SceneObject* other = GetScene().CreateObject("UI Camera");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), other->GetComponent<Camera>());
    Camera* main = GameCamera();
    EXPECT_EQ(Camera::Main(), main);
    main->GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), other->GetComponent<Camera>());
    GetScene().DestroyImmediate(other);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace SnowTest
