/*
 * Checks small scene behaviours one at a time in an otherwise bare scene: a follower, two
 * spinners, a billboard and the camera's view test. The first three are set up on fresh objects,
 * run for some frames and judged by their transforms. The view test needs no frames: it compares
 * the answers of a long-lived volume with those of new ones built from the same camera.
 */
#include "engine/render/Camera.h"
#include "game/crowd/BillboardFx.h"
#include "game/crowd/FollowTarget.h"
#include "game/crowd/MainCamera.h"
#include "game/crowd/Rotate.h"
#include "game/crowd/RotateY.h"
#include "game/crowd/ViewVolume.h"
#include "tests/support/EngineFixture.h"

namespace SnowTest
{
namespace
{
using SmallBehavioursTest = EngineTest;

// The angle in degrees of inverse(a) * b, the turn that leads from a to b, whatever its axis.
float AngleBetween(const Snow::Quaternion& a, const Snow::Quaternion& b)
{
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST_F(SmallBehavioursTest, AFollowerCopiesEveryMoveOfItsTarget)
{
    Snow::SceneObject* target = GetScene().CreateObject("Target");
    Snow::SceneObject* follower = GetScene().CreateObject("Follower");
    follower->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    follower->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    auto* f = follower->AddComponent<FollowTarget>();
    f->target = &target->GetTransform();
    RunFrames(1);
    target->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    target->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    RunFrames(1);
    // Start (1, 2, 3) plus the target's move of 5 along z gives (1, 2, 8), so the distance between
    // the two is kept.
    EXPECT_NEAR(glm::length(follower->GetTransform().Position() - Snow::Vector3(1.0f, 2.0f, 8.0f)), 0.0f,
                1e-5f);
    EXPECT_NEAR(follower->GetTransform().EulerAngles().y, 30.0f, 1e-3f) << "rotation is never followed";
}

TEST_F(SmallBehavioursTest, SpinnersTurnAtTheirRates)
{
    auto* spin = GetScene().CreateObject("Spin")->AddComponent<Rotate>();
    spin->eulerAngles = {0.0f, 90.0f, 0.0f};
    spin->speed = 2.0f;
    auto* slow = GetScene().CreateObject("Slow")->AddComponent<RotateY>();
    const Snow::Quaternion spinStart = spin->GetTransform().Rotation();
    RunSeconds(0.5f);
    // 90 degrees times speed 2 is 180 a second, so half a second turns it by 90.
    EXPECT_NEAR(AngleBetween(spinStart, spin->GetTransform().Rotation()), 90.0f, 0.05f)
        << "180 degrees a second";
    EXPECT_NEAR(slow->GetTransform().EulerAngles().y, 0.5f, 0.01f) << "one degree a second";
}

TEST_F(SmallBehavioursTest, ABillboardTakesTheCameraRotationAndKeepsItWithoutOne)
{
    Snow::SceneObject* fx = GetScene().CreateObject("Fx");
    fx->AddComponent<BillboardFx>();
    fx->GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    RunFrames(1);
    EXPECT_NEAR(fx->GetTransform().EulerAngles().y, 45.0f, 1e-3f) << "no camera: last rotation kept";

    Snow::SceneObject* cam = GetScene().CreateObject("Camera");
    // Tilted as well as turned, so copying the heading alone would not pass.
    cam->GetTransform().SetEulerAngles({55.0f, 180.0f, 0.0f});
    cam->AddComponent<MainCamera>();
    RunFrames(1);
    EXPECT_NEAR(AngleBetween(fx->GetTransform().Rotation(), cam->GetTransform().Rotation()), 0.0f, 0.05f);
}

TEST_F(SmallBehavioursTest, TheViewTestAnswersAsAFreshOneWhateverItWasAskedBefore)
{
    // A kept volume asks first the plane that left the last sphere out; a fresh one asks in plane order.
    auto* camera = GetScene().CreateObject("Camera")->AddComponent<Snow::Camera>();
    camera->GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
    camera->GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});
    const ViewVolume kept(*camera);
    const Snow::Vector3 spheres[] = {{-60, 0, 10}, {-60, 0, 12}, {60, 0, 10}, {0, 0, -30}, {0, 0, 20},
                                     {0, 0, 5000}, {-60, 0, 10}, {0, 80, 10}, {0, 0, 20}, {59, 0, 10}};
    // The second pass starts with whatever the first one left in the kept volume, so each sphere
    // is asked after a different history.
    for (int pass = 0; pass < 2; ++pass)
        for (const Snow::Vector3& c : spheres)
            for (float radius : {0.5f, 2.5f, 40.0f})
                EXPECT_EQ(kept.Sees(c, radius), ViewVolume(*camera).Sees(c, radius)) << c.x << " " << c.y << " " << c.z;
    // Equal answers alone would also come from a test that always says the same, so one sphere
    // must be seen and one not.
    EXPECT_TRUE(kept.Sees({0, 0, 20}, 0.5f));
    EXPECT_FALSE(kept.Sees({-60, 0, 10}, 0.5f));
}

}  // namespace
}  // namespace SnowTest
