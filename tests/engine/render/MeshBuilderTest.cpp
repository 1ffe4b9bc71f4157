#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace SnowTest
{

using namespace Snow;

namespace
{
struct PrimitiveCase
{
    std::string name;
    std::function<void(MeshBuilder&)> add;
    Vector3 min;
    Vector3 max;
};

// Every face normal is unit length and points away from the solid's centre (all primitives are convex).
void ExpectOutwardUnitNormals(const Mesh& m, const Vector3& centre, const std::string& name)
{
    const auto& p = m.Vertices();
    const auto& n = m.Normals();
    const auto& idx = m.Indices();
    ASSERT_EQ(n.size(), p.size()) << name;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
    {
        const Vector3 faceCentre = (p[idx[i]] + p[idx[i + 1]] + p[idx[i + 2]]) / 3.0f;
        const Vector3 normal = n[idx[i]];
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << name;
        EXPECT_GT(glm::dot(normal, faceCentre - centre), -1e-4f) << name << " triangle " << i / 3;
    }
}
}  // namespace

TEST(MeshBuilder, PrimitivesHaveTheirSizeAndFaceOutward)
{
    const std::vector<PrimitiveCase> cases = {
        {"box",
         [](MeshBuilder& b) {
             b.AddBox({2, 1, 4}, Color::White());
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2}},
        {"cylinder",
         [](MeshBuilder& b) { b.AddCylinder(0.5f, 2, 8, Color::White()); },
         {-0.5f, 0, -0.5f},
         {0.5f, 2, 0.5f}},
        {"cone", [](MeshBuilder& b) { b.AddCone(1, 3, 8, Color::White()); }, {-1, 0, -1}, {1, 3, 1}},
        {"frustum",
         [](MeshBuilder& b) { b.AddFrustum(1, 0.5f, 1, 12, Color::White()); },
         {-1, 0, -1},
         {1, 1, 1}},
        {"sphere", [](MeshBuilder& b) { b.AddSphere(1, 8, Color::White()); }, {-1, -1, -1}, {1, 1, 1}},
        {"smooth sphere",
         [](MeshBuilder& b) { b.AddSphere(1, 12, Color::White(), Matrix4(1), true); },
         {-1, -1, -1},
         {1, 1, 1}},
        {"capsule",
         [](MeshBuilder& b) { b.AddCapsule(0.25f, 1.2f, 8, Color::White()); },
         {-0.25f, -0.6f, -0.25f},
         {0.25f, 0.6f, 0.25f}},
    };
    for (const PrimitiveCase& c : cases)
    {
        MeshBuilder b;
        c.add(b);
        auto mesh = b.Build();
        ASSERT_GT(mesh->TriangleCount(), 0) << c.name;
        const Bounds& bounds = mesh->GetBounds();
        // Segments put the widest point of round shapes on the axes, so the box is reached exactly.
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(bounds.Min()[a], c.min[a], 0.02f) << c.name << " axis " << a;
            EXPECT_NEAR(bounds.Max()[a], c.max[a], 0.02f) << c.name << " axis " << a;
        }
        ExpectOutwardUnitNormals(*mesh, (c.min + c.max) * 0.5f, c.name);
        for (std::uint32_t i : mesh->Indices())
            ASSERT_LT(i, static_cast<std::uint32_t>(mesh->VertexCount())) << c.name;
    }
}

TEST(MeshBuilder, PlacementMovesAndTurnsPartsAndMergingTintsThem)
{
    MeshBuilder part;
    part.AddBox({1, 1, 1}, Color::FromBytes(200, 100, 50));
    auto box = part.Build();

    MeshBuilder b;
    b.AddMesh(*box, MeshBuilder::Place({10, 0, 0}, {0, 90, 0}, {2, 1, 1}), Color{0.5f, 1.0f, 1.0f, 1.0f});
    b.Append(part, MeshBuilder::Place({-10, 0, 0}));
    auto merged = b.Build();
    EXPECT_EQ(merged->VertexCount(), 2 * box->VertexCount());
    EXPECT_EQ(merged->TriangleCount(), 2 * box->TriangleCount());
    // Scaled 2 along local x, then turned 90 degrees about y: 2 deep along z, 1 wide along x.
    EXPECT_NEAR(merged->GetBounds().Max().x, 10.5f, 1e-4f);
    EXPECT_NEAR(merged->GetBounds().Min().x, -10.5f, 1e-4f);
    EXPECT_NEAR(merged->GetBounds().size.z, 2.0f, 1e-4f);
    EXPECT_EQ(merged->Colors().front(), (Color32{100, 100, 50, 255}));
    EXPECT_EQ(merged->Colors().back(), (Color32{200, 100, 50, 255}));
}

TEST(MeshBuilder, PlaneFacesUpInItsCells)
{
    MeshBuilder b;
    b.AddPlane(4, 8, Color::White(), Matrix4(1), 2, 4);
    auto plane = b.Build();
    EXPECT_EQ(plane->VertexCount(), 3 * 5);
    EXPECT_EQ(plane->TriangleCount(), 2 * 2 * 4);
    for (const Vector3& n : plane->Normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
    const auto& p = plane->Vertices();
    const auto& i = plane->Indices();
    // Counter-clockwise seen from above.
    EXPECT_GT(glm::cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]).y, 0.0f);
}

TEST(Mesh, RewritingArraysOfTheSameSizeKeepsTheirStorage)
{
    Mesh mesh;
    mesh.MarkDynamic();
    std::vector<Vector3> verts(128, Vector3(1.0f));
    std::vector<int> tris(192, 0);
    mesh.SetVertices(verts);
    mesh.SetTriangles(tris);
    const Vector3* storage = mesh.Vertices().data();
    const std::uint32_t* indexStorage = mesh.Indices().data();
    const auto version = mesh.Version();
    verts[5] = Vector3(7.0f);
    tris[3] = 9;
    mesh.SetVertices(verts);
    mesh.SetTriangles(tris);
    EXPECT_EQ(mesh.Vertices().data(), storage);
    EXPECT_EQ(mesh.Indices().data(), indexStorage);
    EXPECT_GT(mesh.Version(), version);
    EXPECT_EQ(mesh.Vertices()[5], Vector3(7.0f));
    EXPECT_EQ(mesh.Indices()[3], 9u);
}

TEST(Mesh, FixedBoundsStayWhileVertexBoundsFollowTheVertices)
{
    Mesh mesh;
    const Vector3 a[] = {{0, 0, 0}, {2, 4, 6}};
    mesh.SetVertices(a);
    EXPECT_EQ(mesh.GetBounds(), (Bounds{{1, 2, 3}, {2, 4, 6}}));
    const Bounds huge{{0, 0, 0}, {10000, 10000, 10000}};
    mesh.SetBounds(huge);
    const Vector3 b[] = {{5, 5, 5}};
    mesh.SetVertices(b);
    EXPECT_EQ(mesh.GetBounds(), huge);
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds(), (Bounds{{5, 5, 5}, {0, 0, 0}}));
}

TEST(Mesh, RecalculatedNormalsSkipIndicesOutOfRange)
{
    Mesh mesh;
    const Vector3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const std::uint32_t i[] = {0, 1, 2, 0, 1, 7};
    mesh.SetVertices(v);
    mesh.SetIndices(i);
    mesh.RecalculateNormals();
    for (const Vector3& n : mesh.Normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}

}  // namespace SnowTest
