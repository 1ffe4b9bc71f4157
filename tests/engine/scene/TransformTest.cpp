#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorNear.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Snow;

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
    for (const Case& c : cases) EXPECT_THAT(Forward(EulerToQuaternion(c.euler)), SnowTest::IsNear(c.forward));
}

TEST(EulerAngles, ApplyZThenXThenY)
{
    // Roll 90 first maps right (+x) to up; pitch and yaw then act on that.
    const Quaternion q = EulerToQuaternion({30, 60, 90});
    const Quaternion expected = EulerToQuaternion({0, 60, 0}) * EulerToQuaternion({30, 0, 0}) *
                                EulerToQuaternion({0, 0, 90});
    EXPECT_THAT(q * Vector3(1, 2, 3), SnowTest::IsNear(expected * Vector3(1, 2, 3)));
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
        EXPECT_THAT(EulerToQuaternion(back) * Vector3(0.3f, 0.5f, 0.7f),
                    SnowTest::IsNear(EulerToQuaternion(e) * Vector3(0.3f, 0.5f, 0.7f)));
        EXPECT_THAT(back,
                    SnowTest::IsNear(
                        {Mathf::WrapDegrees(e.x), Mathf::WrapDegrees(e.y), Mathf::WrapDegrees(e.z)}, 1e-2f));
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
    EXPECT_THAT(kept->GetTransform().Position(), SnowTest::IsNear({1, 2, 3}));
    EXPECT_THAT(kept->GetTransform().LossyScale(), SnowTest::IsNear({1, 1, 1}));

    SceneObject* local = GetScene().CreateObject("local");
    local->GetTransform().SetPosition({1, 0, 0});
    local->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_THAT(local->GetTransform().LocalPosition(), SnowTest::IsNear({1, 0, 0}));
    // Local +x under a parent yawed 90 and scaled 2 lands 2 units along world -z.
    EXPECT_THAT(local->GetTransform().Position(), SnowTest::IsNear({10, 0, -2}));

    parent->GetTransform().SetPosition({0, 0, 0});
    EXPECT_THAT(local->GetTransform().Position(), SnowTest::IsNear({0, 0, -2}));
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

namespace
{
bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Components that tell the fast paths from the plain turn: zeros of both signs, both signs, tiny and huge.
constexpr float kComponents[] = {0.0f, -0.0f, 1.5f, -2.25f, 1e-30f, -3e37f};
}  // namespace

TEST(TurnedByIdentity, IsTheIdentityTurnAndItsInverseBitForBit)
{
    const Quaternion identity(1, 0, 0, 0);
    const Quaternion inverse = glm::inverse(identity);
    for (float x : kComponents)
        for (float y : kComponents)
            for (float z : kComponents)
            {
                const Vector3 v(x, y, z);
                EXPECT_TRUE(SameBits(Transform::TurnedByIdentity(v), identity * v)) << x << " " << y << " " << z;
                EXPECT_TRUE(SameBits(Transform::TurnedByIdentity(v), inverse * v)) << x << " " << y << " " << z;
            }
}

TEST_F(TransformTest, PlacementUnderAnUnturnedParentIsThePlainFormulaBitForBit)
{
    // The plain formulas, as a transform under a turned parent works them out.
    const auto worldOf = [](const Transform& parent, const Vector3& local)
    { return parent.Position() + parent.Rotation() * (parent.LossyScale() * local); };
    const auto localOf = [](const Transform& parent, const Vector3& world)
    {
        const Vector3 ps = parent.LossyScale();
        const Vector3 safe(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y, ps.z == 0 ? 1 : ps.z);
        return (glm::inverse(parent.Rotation()) * (world - parent.Position())) / safe;
    };
    const Vector3 parentPositions[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {3.0f, -0.0f, -7.5f}};
    const Vector3 parentScales[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.0f, -0.5f}};
    SceneObject* parent = GetScene().CreateObject("parent");
    SceneObject* child = GetScene().CreateObject("child", &parent->GetTransform());
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    for (const Vector3& pp : parentPositions)
        for (const Vector3& ps : parentScales)
            for (float x : kComponents)
                for (float y : kComponents)
                {
                    p.SetLocalPosition(pp);
                    p.SetLocalScale(ps);
                    const Vector3 v(x, y, -x);
                    // Equal values with other zero signs are not written again, so the child starts afresh.
                    c.SetLocalPosition(Vector3(9.0f));
                    c.SetLocalPosition(v);
                    EXPECT_TRUE(SameBits(c.Position(), worldOf(p, v))) << x << " " << y;
                    c.SetLocalPosition(Vector3(9.0f));
                    c.SetPosition(v);
                    EXPECT_TRUE(SameBits(c.LocalPosition(), localOf(p, v))) << x << " " << y;
                }
}

TEST_F(TransformTest, MarkingReachesEveryPartWhateverWasReadBefore)
{
    SceneObject* root = GetScene().CreateObject("root");
    SceneObject* model = GetScene().CreateObject("model", &root->GetTransform());
    SceneObject* readPart = GetScene().CreateObject("read", &model->GetTransform());
    SceneObject* unreadPart = GetScene().CreateObject("unread", &model->GetTransform());
    SceneObject* tip = GetScene().CreateObject("tip", &readPart->GetTransform());
    model->GetTransform().SetLocalPosition({0, 1, 0});
    tip->GetTransform().SetLocalPosition({0, 0, 2});
    root->GetTransform().SetLocalRotation(EulerToQuaternion({0, 90, 0}));

    // Only one branch is read between the moves: the other stays dirty and is skipped by the walk. A
    // version taken with the placement read (as every system takes it) sees every later move, read or not.
    (void)tip->GetTransform().Position();
    (void)unreadPart->GetTransform().Position();
    const std::uint32_t unreadVersion = unreadPart->GetTransform().WorldVersion();
    for (int i = 1; i <= 3; ++i)
    {
        const std::uint32_t tipVersion = tip->GetTransform().WorldVersion();
        // As the crowd's steering: the root is read before it is moved.
        (void)root->GetTransform().Position();
        root->GetTransform().SetPosition({2.0f * static_cast<float>(i), 0.0f, 0.0f});
        EXPECT_GT(unreadPart->GetTransform().WorldVersion(), unreadVersion);
        EXPECT_GT(tip->GetTransform().WorldVersion(), tipVersion);
        EXPECT_THAT(tip->GetTransform().Position(),
                    SnowTest::IsNear({2.0f * static_cast<float>(i) + 2.0f, 1.0f, 0.0f}));
    }
    EXPECT_THAT(unreadPart->GetTransform().Position(), SnowTest::IsNear({6.0f, 1.0f, 0.0f}));
}

TEST_F(TransformTest, APlacementWorkedOutAtOnceHasTheBitsOfOneWorkedOutLater)
{
    // Like hierarchies under like unturned holders: the first is clean before each change (so it works the
    // change out at once), the second dirty (so it works it out on the read), the third clean and turned
    // and moved in one call.
    const Vector3 holderAt(1.0f, -0.0f, 2.5f);
    const Vector3 moves[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 3.25f}, {-1.5f, 0.0f, 7.0f}, {1e-30f, -2.0f, 0.0f}};
    const Vector3 turns[] = {{0, 0, 0}, {0, 33, 0}, {10, -70, 5}, {0, 0.5f, 0}};
    for (const Vector3& holderScale : {Vector3(1.0f), Vector3(2.0f, 1.0f, 0.5f)})
    {
        Transform* holders[3];
        Transform* roots[3];
        Transform* tips[3];
        for (int i = 0; i < 3; ++i)
        {
            holders[i] = &GetScene().CreateObject("holder")->GetTransform();
            holders[i]->SetLocalPosition(holderAt);
            holders[i]->SetLocalScale(holderScale);
            roots[i] = &GetScene().CreateObject("root", holders[i])->GetTransform();
            tips[i] = &GetScene().CreateObject("tip", roots[i])->GetTransform();
            tips[i]->SetLocalPosition({0.3f, 0.05f, -0.7f});
        }
        for (int k = 0; k < 4; ++k)
        {
            (void)tips[0]->Position();
            (void)tips[2]->Position();
            holders[1]->SetLocalPosition(holderAt + Vector3(1.0f));
            holders[1]->SetLocalPosition(holderAt);
            const Quaternion turn = EulerToQuaternion(turns[k]);
            for (int i = 0; i < 2; ++i)
            {
                roots[i]->SetLocalRotation(turn);
                roots[i]->SetPosition(moves[k]);
            }
            const std::uint32_t version = tips[2]->WorldVersion();
            roots[2]->SetLocalRotationAndPosition(turn, moves[k]);
            EXPECT_GT(tips[2]->WorldVersion(), version);
            for (int i : {0, 2})
            {
                EXPECT_TRUE(SameBits(roots[i]->LocalPosition(), roots[1]->LocalPosition())) << i << " " << k;
                EXPECT_TRUE(SameBits(roots[i]->Position(), roots[1]->Position())) << i << " " << k;
                const Quaternion a = roots[i]->Rotation();
                const Quaternion b = roots[1]->Rotation();
                EXPECT_TRUE(std::memcmp(&a, &b, sizeof(Quaternion)) == 0) << i << " " << k;
                EXPECT_TRUE(SameBits(tips[i]->Position(), tips[1]->Position())) << i << " " << k;
            }
        }
    }
}

TEST_F(TransformTest, KeptTurnsAnswerOnlyTheirOwnInputs)
{
    // Children alike under parents turned alike and not, read in turns: each must get its own parent's
    // product and turn, as the plain formulas give them, whatever was worked out just before.
    const Vector3 headings[] = {{0, 30, 0}, {0, 30, 0}, {0, -30, 0}, {5, 30, 0}, {0, 30, 0}};
    std::vector<Transform*> children;
    for (const Vector3& h : headings)
    {
        Transform& parent = GetScene().CreateObject("parent")->GetTransform();
        parent.SetLocalRotation(EulerToQuaternion(h));
        parent.SetLocalPosition({1.0f, 0.0f, 2.0f});
        Transform& child = GetScene().CreateObject("child", &parent)->GetTransform();
        child.SetLocalPosition({0.0f, 0.45f, 0.0f});
        child.SetLocalRotation(EulerToQuaternion({18, 0, 3}));
        children.push_back(&child);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (Transform* child : children)
        {
            const Transform& parent = *child->GetParent();
            const Vector3 position = parent.Position() + parent.Rotation() * (parent.LossyScale() * child->LocalPosition());
            const Quaternion rotation = parent.Rotation() * child->LocalRotation();
            const Vector3 point = child->TransformPoint({0.0f, 0.05f, 0.0f});
            const Vector3 plainPoint = position + rotation * (child->LossyScale() * Vector3(0.0f, 0.05f, 0.0f));
            EXPECT_TRUE(SameBits(child->Position(), position));
            const Quaternion got = child->Rotation();
            EXPECT_TRUE(std::memcmp(&got, &rotation, sizeof(Quaternion)) == 0);
            EXPECT_TRUE(SameBits(point, plainPoint));
            // Dirty it again for the next pass without changing where it is.
            child->SetLocalScale(Vector3(2.0f));
            child->SetLocalScale(Vector3(1.0f));
        }
}

// A watch is told once, at the first change of placement from above or of its own, or of the layer, after
// it was taken with the placement read, and not at all for what changes nothing.
TEST_F(TransformTest, AWatchIsToldOnceOfTheFirstChangeFromAnywhere)
{
    struct Case
    {
        const char* name;
        void (*change)(SceneObject& grand, SceneObject& parent, SceneObject& watched);
        bool told;
    };
    const Case cases[] = {
        {"own move", [](SceneObject&, SceneObject&, SceneObject& w) { w.GetTransform().SetLocalPosition({1, 2, 3}); },
         true},
        {"grandparent turned",
         [](SceneObject& g, SceneObject&, SceneObject&) { g.GetTransform().SetLocalEulerAngles({0, 30, 0}); }, true},
        {"parent scaled", [](SceneObject&, SceneObject& p, SceneObject&) { p.GetTransform().SetLocalScale({2, 2, 2}); },
         true},
        {"reparented",
         [](SceneObject& g, SceneObject&, SceneObject& w) { w.GetTransform().SetParent(&g.GetTransform(), false); },
         true},
        {"layer", [](SceneObject&, SceneObject&, SceneObject& w) { w.SetLayer(5); }, true},
        {"same position", [](SceneObject&, SceneObject&, SceneObject& w) { w.GetTransform().SetLocalPosition({0, 0, 4}); },
         false},
        {"same layer", [](SceneObject&, SceneObject&, SceneObject& w) { w.SetLayer(0); }, false},
        {"read", [](SceneObject&, SceneObject&, SceneObject& w) { (void)w.GetTransform().Rotation(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* grand = GetScene().CreateObject("grand");
        grand->GetTransform().SetPosition({0, 0, 10});
        SceneObject* parent = GetScene().CreateObject("parent", &grand->GetTransform());
        parent->GetTransform().SetLocalPosition({1, 0, 0});
        SceneObject* watched = GetScene().CreateObject("watched", &parent->GetTransform());
        watched->GetTransform().SetLocalPosition({0, 0, 4});
        (void)watched->GetTransform().Position();
        std::vector<std::uint32_t> woken;
        watched->GetTransform().Watch(&woken, 7);
        c.change(*grand, *parent, *watched);
        EXPECT_EQ(woken, c.told ? std::vector<std::uint32_t>{7} : std::vector<std::uint32_t>{});
        EXPECT_EQ(watched->GetTransform().Watched(), !c.told);
        // Told once (now, if not before), and never again.
        grand->GetTransform().SetPosition({5, 5, 5});
        watched->SetLayer(9);
        EXPECT_EQ(woken.size(), 1u);
        GetScene().DestroyImmediate(grand);
    }
}
