#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Snow;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(EulerAngles, FollowTheEngineConvention)
{
    struct Case
    {
        Vector3 euler;
        Vector3 forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},    // positive yaw turns +z toward +x
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},   // positive pitch tips +z downward
        {{0, 180, 0}, {0, 0, -1}},
        {{0, 0, 90}, {0, 0, 1}},    // roll leaves forward alone
    };
    for (const Case& c : cases)
        ExpectNear(Forward(EulerToQuaternion(c.euler)), c.forward);
}

TEST(EulerAngles, ApplyZThenXThenY)
{
    // Roll 90 first maps right (+x) to up; pitch and yaw then act on that.
    const Quaternion q = EulerToQuaternion({30, 60, 90});
    const Quaternion expected = EulerToQuaternion({0, 60, 0}) * EulerToQuaternion({30, 0, 0}) *
                                EulerToQuaternion({0, 0, 90});
    ExpectNear(q * Vector3(1, 2, 3), expected * Vector3(1, 2, 3));
}

TEST(EulerAngles, ReadBackInZeroTo360)
{
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {45, 270, 5}, {0, 359, 0}, {80, 10, 200}};
    for (const Vector3& e : cases)
    {
        const Vector3 back = QuaternionToEuler(EulerToQuaternion(e));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever the representation.
        ExpectNear(EulerToQuaternion(back) * Vector3(0.3f, 0.5f, 0.7f), EulerToQuaternion(e) * Vector3(0.3f, 0.5f, 0.7f));
        ExpectNear(back, {Mathf::WrapDegrees(e.x), Mathf::WrapDegrees(e.y), Mathf::WrapDegrees(e.z)}, 1e-2f);
    }
}

class TransformTest : public SnowTest::EngineTest
{
};

TEST_F(TransformTest, ParentingKeepsWorldPlacementOnlyWhenAsked)
{
    SceneObject* parent = GetScene().CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});

    SceneObject* kept = GetScene().CreateObject("kept");
    kept->GetTransform().SetPosition({1, 2, 3});
    kept->GetTransform().SetParent(&parent->GetTransform(), true);
    ExpectNear(kept->GetTransform().Position(), {1, 2, 3});
    ExpectNear(kept->GetTransform().LossyScale(), {1, 1, 1});

    SceneObject* local = GetScene().CreateObject("local");
    local->GetTransform().SetPosition({1, 0, 0});
    local->GetTransform().SetParent(&parent->GetTransform(), false);
    ExpectNear(local->GetTransform().LocalPosition(), {1, 0, 0});
    // Local +x under a parent yawed 90 and scaled 2 lands 2 units along world -z.
    ExpectNear(local->GetTransform().Position(), {10, 0, -2});

    parent->GetTransform().SetPosition({0, 0, 0});
    ExpectNear(local->GetTransform().Position(), {0, 0, -2});
}

TEST_F(TransformTest, FindsChildrenByNameAndPathInOrder)
{
    SceneObject* root = GetScene().CreateObject("root");
    SceneObject* a = GetScene().CreateObject("a", &root->GetTransform());
    SceneObject* b = GetScene().CreateObject("b", &a->GetTransform());
    GetScene().CreateObject("a", &root->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("a"), &a->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("a/b"), &b->GetTransform());
    EXPECT_EQ(root->GetTransform().Find("b"), nullptr);

    a->GetTransform().SetAsLastSibling();
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnSubtree)
{
    SceneObject* a = GetScene().CreateObject("a");
    SceneObject* b = GetScene().CreateObject("b", &a->GetTransform());
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().GetParent(), nullptr);
}
