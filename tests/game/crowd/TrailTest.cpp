#include "game/crowd/Trail.h"
#include "tests/support/EngineFixture.h"

namespace SnowTest
{
namespace
{
class TrailTest : public EngineTest
{
protected:
    TrailTest() { m_trail = GetScene().CreateObject("Trail")->AddComponent<Trail>(); }

    int Add(const Snow::Vector3& p, int last, float intensity = 0.3f)
    {
        return m_trail->AddSkidMark(p, Snow::Vector3(0, 1, 0), intensity, last);
    }
    int TriangleArea2(int slot) const
    {
        const auto& v = m_trail->Vertices();
        const Snow::Vector3 a = v[slot * 4], b = v[slot * 4 + 1], c = v[slot * 4 + 2];
        return static_cast<int>(glm::length(glm::cross(b - a, c - a)) * 1000.0f);
    }

    Trail* m_trail = nullptr;
};

TEST_F(TrailTest, AStripShowsFromItsThirdMark)
{
    const int first = Add({0, 0, 0}, -1);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(m_trail->IsDirty()) << "a first mark draws no quad";

    const int second = Add({0, 0, 2}, first);
    EXPECT_EQ(second, 1);
    const auto& v = m_trail->Vertices();
    // The strip's first mark borrows the second mark's edges, so the first quad has no area.
    EXPECT_EQ(v[4], v[6]);
    EXPECT_EQ(v[5], v[7]);
    EXPECT_EQ(TriangleArea2(1), 0);

    const int third = Add({0, 0, 4}, second);
    EXPECT_GT(TriangleArea2(2), 0);
    // Moving along +z with the normal up, the left edge lies toward -x.
    EXPECT_NEAR(m_trail->Section(third).Posl.x, -0.175f, 1e-5f);
    EXPECT_NEAR(m_trail->Section(third).Posr.x, 0.175f, 1e-5f);
    EXPECT_NEAR(m_trail->Section(third).Pos.y, 0.02f, 1e-6f);
    const auto& t = m_trail->Triangles();
    const std::vector<int> quad(t.begin() + 12, t.begin() + 18);
    EXPECT_EQ(quad, (std::vector<int>{8, 10, 9, 10, 11, 9}));
    EXPECT_EQ(m_trail->Colors()[10].a, 76);
}

TEST_F(TrailTest, MarksTooCloseOrWithNegativeIntensityAddNothing)
{
    struct Case
    {
        Snow::Vector3 pos;
        float intensity;
        int expected;  // -2: the previous slot
        std::uint8_t alpha;
    };
    const int first = Add({0, 0, 0}, -1);
    const int second = Add({0, 0, 2}, first);
    for (const Case c :
         {Case{{0, 0, 2.9f}, 0.3f, -2, 0}, Case{{0, 0, 4}, -0.1f, -1, 0}, Case{{0, 0, 4}, 1.5f, 2, 255}})
    {
        const int before = m_trail->MarkIndex();
        const int r = Add(c.pos, second, c.intensity);
        if (c.expected == -2)
        {
            EXPECT_EQ(r, second) << "0.9 units on";
            EXPECT_EQ(m_trail->MarkIndex(), before);
        }
        else
        {
            EXPECT_EQ(r, c.expected);
            if (r >= 0)
            {
                EXPECT_EQ(m_trail->Section(r).Intensity, c.alpha);
            }
        }
    }
}

TEST_F(TrailTest, TheThirtyThirdMarkReplacesTheFirstSlot)
{
    int last = -1;
    for (int i = 0; i < Trail::MAX_MARKS; ++i) last = Add({0.0f, 0.0f, 2.0f * static_cast<float>(i)}, last);
    EXPECT_EQ(m_trail->MarkIndex(), 0);
    const int slot = Add({0.0f, 0.0f, 64.0f}, last);
    EXPECT_EQ(slot, 0);
    EXPECT_NEAR(m_trail->Vertices()[2].z, 64.0f, 1e-3f);
    EXPECT_NEAR(m_trail->Vertices()[0].z, 62.0f, 1e-3f);
}

TEST_F(TrailTest, ANewStripLeavesTheOldQuadOfItsSlotOnScreen)
{
    int last = -1;
    for (int i = 0; i < Trail::MAX_MARKS; ++i) last = Add({0.0f, 0.0f, 2.0f * static_cast<float>(i)}, last);
    const Snow::Vector3 old = m_trail->Vertices()[2];
    EXPECT_EQ(Add({5.0f, 0.0f, 100.0f}, -1), 0);
    EXPECT_EQ(m_trail->Vertices()[2], old);
}

TEST_F(TrailTest, TheMeshIsUploadedAtMostOncePerFrame)
{
    RunFrames(1);
    const int before = m_trail->UploadCount();
    int last = -1;
    for (int i = 0; i < 5; ++i) last = Add({0.0f, 0.0f, 2.0f * static_cast<float>(i)}, last);
    RunFrames(1);
    EXPECT_EQ(m_trail->UploadCount(), before + 1);
    ASSERT_NE(m_trail->MarksMesh(), nullptr);
    EXPECT_EQ(m_trail->MarksMesh()->VertexCount(), Trail::MAX_MARKS * 4);
    EXPECT_TRUE(m_trail->MarksMesh()->IsDynamic());
    RunFrames(3);
    EXPECT_EQ(m_trail->UploadCount(), before + 1) << "nothing changed, nothing uploaded";
}

// Uploads after the first copy only the quads that changed; the mesh must still equal the arrays, across
// the ring's wrap, new strips, several marks in one frame and a reset.
TEST_F(TrailTest, TheMeshAlwaysHoldsWhatTheArraysHold)
{
    const auto sameAsArrays = [this]
    {
        const Snow::Mesh& m = *m_trail->MarksMesh();
        std::vector<std::uint32_t> indices(m_trail->Triangles().begin(), m_trail->Triangles().end());
        return m.Vertices() == m_trail->Vertices() && m.Colors() == m_trail->Colors() && m.Indices() == indices;
    };
    int last = -1;
    for (int frame = 0; frame < 90; ++frame)
    {
        if (frame == 40)
            m_trail->Reset();
        const int marks = frame % 7 == 0 ? 3 : 1;
        for (int i = 0; i < marks; ++i)
        {
            const float z = 1.5f * static_cast<float>(frame * 3 + i);
            last = Add({0.1f * static_cast<float>(frame % 5), 0.0f, z}, frame % 11 == 0 ? -1 : last,
                       0.2f + 0.01f * static_cast<float>(frame % 50));
        }
        RunFrames(1);
        if (m_trail->UploadCount() > 0)  // the mesh stays empty until the first quad
        {
            ASSERT_TRUE(sameAsArrays()) << "frame " << frame;
        }
    }
    EXPECT_GT(m_trail->UploadCount(), 40);
}

TEST_F(TrailTest, ResetEmptiesTheMeshAtOnceAndRestartsAtSlotZero)
{
    int last = -1;
    for (int i = 0; i < 5; ++i) last = Add({0.0f, 0.0f, 2.0f * static_cast<float>(i)}, last);
    m_trail->Reset();
    EXPECT_EQ(m_trail->MarkIndex(), 0);
    for (std::uint32_t index : m_trail->MarksMesh()->Indices()) EXPECT_EQ(index, 0u);
    EXPECT_EQ(Add({1, 0, 1}, -1), 0);

    Snow::SceneObject* off = GetScene().CreateObject("Off");
    off->SetActive(false);
    Trail* unborn = off->AddComponent<Trail>();
    unborn->Reset();
    EXPECT_EQ(unborn->MarksMesh(), nullptr) << "before the first activation Reset does nothing";
    EXPECT_EQ(unborn->AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.3f, -1), -1);
}

}  // namespace
}  // namespace SnowTest
