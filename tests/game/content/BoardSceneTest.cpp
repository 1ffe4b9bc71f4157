/*
 * Loads the board scene and checks two things a player would notice: that the drawn bumps match
 * the spheres the board collides with, and that a stuck board is put back at the top. The first
 * test sends the same ray through the physics and through the drawn triangles and compares the
 * distances. The second places the board against a bank and lets simulated time pass.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/content/GameContent.h"
#include "game/crowd/Controller.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace SnowTest
{
namespace
{

using Snow::Vector3;

class BoardSceneTest : public EngineTest
{
protected:
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // The board therefore stays null when none was found.
    BoardSceneTest()
    {
        RegisterGameContent();
        EXPECT_TRUE(GetScene().LoadSceneNow("Board"));
        std::vector<Controller*> boards;
        GetScene().FindAllActive(boards);
        EXPECT_EQ(boards.size(), 1u);
        board = boards.empty() ? nullptr : boards[0];
    }

    Controller* board = nullptr;
};

// Where a ray down from `from` along `down` first meets the triangles of `mesh` drawn with `t`.
std::optional<float> DrawnHit(const Snow::Mesh& mesh, const Snow::Transform& t, const Vector3& from,
                              const Vector3& down)
{
    std::optional<float> nearest;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
    {
        const Vector3 a = t.TransformPoint(v[idx[i]]);
        const Vector3 e1 = t.TransformPoint(v[idx[i + 1]]) - a;
        const Vector3 e2 = t.TransformPoint(v[idx[i + 2]]) - a;
        // The Moeller-Trumbore test, solving from + d * down = a + u * e1 + w * e2 by
        // determinants. A determinant near zero means the ray runs along the triangle's plane or
        // the triangle has no area, and dividing by it would give nonsense. The sign is not
        // checked, so both faces count. d is a true distance only while down has unit length.
        const Vector3 p = glm::cross(down, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-9f)
            continue;
        const Vector3 s = from - a;
        const float u = glm::dot(s, p) / det;
        const Vector3 q = glm::cross(s, e1);
        const float w = glm::dot(down, q) / det;
        const float d = glm::dot(e2, q) / det;
        if (u < 0.0f || w < 0.0f || u + w > 1.0f || d < 0.0f)
            continue;
        if (!nearest || d < *nearest)
            nearest = d;
    }
    return nearest;
}

TEST_F(BoardSceneTest, TheMogulsAreDrawnWhereTheBoardMeetsThem)
{
    Snow::SceneObject* slope = nullptr;
    std::vector<Snow::SphereCollider*> bumps;
    GetScene().FindAllActive(bumps);
    ASSERT_GT(bumps.size(), 20u);
    // The slope is found as the parent of the first bump, so the spheres must hang directly below
    // the object that carries the drawn mesh.
    slope = &bumps[0]->GetTransform().GetParent()->GetSceneObject();
    auto* drawn = slope->GetComponent<Snow::MeshRenderer>();
    ASSERT_NE(drawn, nullptr);
    const Snow::Transform& st = slope->GetTransform();
    const Vector3 up = st.Up();
    const Vector3 across = st.Right();
    const Vector3 along = st.Forward();

    float worst = 0.0f;
    for (size_t b = 0; b < 12; ++b)
    {
        const Vector3 centre = bumps[b]->GetTransform().Position();
        const float r = bumps[b]->GetRadius();
        // How far the sphere stands out of the slope, and the radius of its footprint there.
        const float rise = glm::dot(centre - st.Position(), up) + r;
        // Pythagoras in the sphere: r - rise is the distance from its centre to the slope plane.
        // With r 5 and rise 1 the footprint is sqrt(25 - 16) = 3. The max keeps the root from a
        // negative value when the sphere does not reach the plane.
        const float foot = std::sqrt(std::max(0.0f, r * r - (r - rise) * (r - rise)));
        for (float part : {0.0f, 0.15f, 0.35f, 0.55f, 0.75f, 0.9f})
            for (const Vector3 dir : {across, along, glm::normalize(across + along)})
            {
                // Starting r + 1 above the centre puts the origin outside the sphere, and both
                // casts share it, so their distances compare directly.
                const Vector3 over = centre + up * (r + 1.0f) + dir * (foot * part);
                // The drifts of the banks stand beyond 10.5 across; only the run's own moguls count here.
                if (std::fabs(over.x) > 10.5f)
                    continue;
                Snow::RaycastHit hit;
                ASSERT_TRUE(Snow::Physics::Raycast(over, -up, 5.0f, hit));
                const std::optional<float> shown = DrawnHit(*drawn->GetMesh(), st, over, -up);
                ASSERT_TRUE(shown);
                worst = std::max(worst, std::fabs(*shown - hit.distance));
            }
    }
    // The sole of the board is 2.4 cm above its capsule's lowest point at most; anything near that shows.
    EXPECT_LT(worst, 0.01f) << "the drawn moguls and their collision spheres part by " << worst;
}

TEST_F(BoardSceneTest, ABoardStuckSidewaysAgainstABankDropsInAtTheTopAgain)
{
    RunFrames(10);
    Snow::Transform& t = board->GetTransform();
    // On a 28 degree run, 300 units down comes to y about -140.7 and z about 264.9. A z below 40
    // later therefore shows that the board was moved back up.
    const float a = 28.0f * Snow::Mathf::Deg2Rad;
    // Across the fall line, resting against the right-hand bank 300 units down the run.
    const Vector3 atBank(-10.9f, -300.0f * std::sin(a) + 0.15f * std::cos(a), 300.0f * std::cos(a));
    t.SetPosition(atBank);
    t.SetEulerAngles({0.0f, 90.0f, 28.0f});
    board->GetRigidbody()->SetVelocity({0.0f, 0.0f, 0.0f});
    RunSeconds(1.0f);
    // Checks that the board really rests at the bank first; had it slid off or been moved at once,
    // the later check would prove nothing about being stuck.
    ASSERT_LT(glm::length(t.Position() - atBank), 2.0f) << "the board was not held where it was put";

    RunSeconds(4.0f);
    EXPECT_LT(t.Position().z, 40.0f) << "the board is still where it got stuck";
    const Vector3 dropped = t.Position();
    RunSeconds(3.0f);
    EXPECT_GT(glm::length(t.Position() - dropped), 5.0f) << "after the drop-in the board runs again";
}

}  // namespace
}  // namespace SnowTest
