#include "engine/render/MeshBuilder.h"
#include "engine/core/Trig.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
Matrix4 NormalMatrix(const Matrix4& m)
{
    return glm::transpose(glm::inverse(m));
}

Vector3 TransformPoint(const Matrix4& m, const Vector3& p)
{
    return Vector3(m * Vector4(p, 1.0f));
}

Vector3 TransformNormal(const Matrix4& nm, const Vector3& n)
{
    const Vector3 r = Vector3(nm * Vector4(n, 0.0f));
    const float len = glm::length(r);
    return len > 1e-12f ? r / len : Vector3(0.0f, 1.0f, 0.0f);
}

Color32 Multiply(const Color32& a, const Color& t)
{
    auto mul = [](std::uint8_t v, float f)
    { return static_cast<std::uint8_t>(std::clamp(v * f + 0.5f, 0.0f, 255.0f)); };
    return {mul(a.r, t.r), mul(a.g, t.g), mul(a.b, t.b), mul(a.a, t.a)};
}

Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vector3(0.0f);
}

// The cross of the diagonals stays well defined when a corner collapses onto the axis.
Vector3 QuadNormal(const Vector3 (&q)[4])
{
    return glm::cross(q[2] - q[0], q[3] - q[1]);
}

// Trigonometry leaves radii like -4e-8 where the profile meets the axis; such a ring is a point.
float SnapRadius(float r)
{
    return r < 1e-6f ? 0.0f : r;
}

int ClampSegments(int s, int lo)
{
    return std::clamp(s, lo, 64);
}

// A profile turned about the y axis: one ring of faces between each pair of profile points.
struct ProfilePoint
{
    float radius;
    float y;
};
}  // namespace

Matrix4 MeshBuilder::Place(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale)
{
    Matrix4 m = glm::translate(Matrix4(1.0f), position);
    m = m * glm::mat4_cast(EulerToQuaternion(eulerDegrees));
    return glm::scale(m, scale);
}

std::uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Color32& c, const Vector2& uv)
{
    m_positions.push_back(p);
    m_normals.push_back(n);
    m_colors.push_back(c);
    m_uvs.push_back(uv);
    return static_cast<std::uint32_t>(m_positions.size() - 1);
}

void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color)
{
    const Color32 c32 = Color32::From(color);
    const Vector3 n = FaceNormal(a, b, c);
    const std::uint32_t i0 = AddVertex(a, n, c32, {0, 0});
    const std::uint32_t i1 = AddVertex(b, n, c32, {1, 0});
    const std::uint32_t i2 = AddVertex(c, n, c32, {0, 1});
    m_indices.insert(m_indices.end(), {i0, i1, i2});
}

void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Color& color)
{
    const Color32 c32 = Color32::From(color);
    Vector3 n = FaceNormal(a, b, c);
    if (n == Vector3(0.0f))
        n = FaceNormal(a, c, d);
    const std::uint32_t i0 = AddVertex(a, n, c32, {0, 0});
    const std::uint32_t i1 = AddVertex(b, n, c32, {1, 0});
    const std::uint32_t i2 = AddVertex(c, n, c32, {1, 1});
    const std::uint32_t i3 = AddVertex(d, n, c32, {0, 1});
    m_indices.insert(m_indices.end(), {i0, i1, i2, i0, i2, i3});
}

void MeshBuilder::AddFace(const Vector3 (&corners)[4], const Matrix4& m, const Color& color)
{
    // Rings that meet the axis (cone tips, poles) collapse a corner; such faces become triangles.
    Vector3 p[4];
    int count = 0;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3& c = corners[i];
        if (count > 0 && glm::distance(p[count - 1], c) < 1e-6f)
            continue;
        p[count++] = c;
    }
    if (count == 4 && glm::distance(p[3], p[0]) < 1e-6f)
        count = 3;
    if (count == 4)
        AddQuad(TransformPoint(m, p[0]), TransformPoint(m, p[1]), TransformPoint(m, p[2]),
                TransformPoint(m, p[3]), color);
    else if (count == 3)
        AddTriangle(TransformPoint(m, p[0]), TransformPoint(m, p[1]), TransformPoint(m, p[2]), color);
}

void MeshBuilder::AddBox(const Vector3& size, const Color& color, const Matrix4& placement)
{
    AddBox(size, color, color, placement);
}

void MeshBuilder::AddBox(const Vector3& size, const Color& sides, const Color& top, const Matrix4& placement)
{
    const Vector3 h = size * 0.5f;
    struct Face
    {
        Vector3 n, u, v;
    };
    // u x v = n for each face, so the corners below turn counter-clockwise seen from outside.
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces)
    {
        const Vector3 c = f.n * h;
        const Vector3 u = f.u * h;
        const Vector3 v = f.v * h;
        const Color& col = f.n.y > 0.5f ? top : sides;
        AddQuad(TransformPoint(placement, c - u - v), TransformPoint(placement, c + u - v),
                TransformPoint(placement, c + u + v), TransformPoint(placement, c - u + v), col);
    }
}

void MeshBuilder::AddRing(float radiusBottom, float radiusTop, float y0, float y1, int segments,
                          const Color32& c, const Matrix4& m, const Matrix4& /*nm*/)
{
    const Color col = c.ToColor();
    radiusBottom = SnapRadius(radiusBottom);
    radiusTop = SnapRadius(radiusTop);
    // Convex solids: the centre of the ring's axis span tells which way is out.
    const Vector3 axisMid(0.0f, (y0 + y1) * 0.5f, 0.0f);
    for (int i = 0; i < segments; ++i)
    {
        const float a0 = 2.0f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 b0(radiusBottom * Mathf::Cos(a0), y0, radiusBottom * Mathf::Sin(a0));
        const Vector3 b1(radiusBottom * Mathf::Cos(a1), y0, radiusBottom * Mathf::Sin(a1));
        const Vector3 t0(radiusTop * Mathf::Cos(a0), y1, radiusTop * Mathf::Sin(a0));
        const Vector3 t1(radiusTop * Mathf::Cos(a1), y1, radiusTop * Mathf::Sin(a1));
        Vector3 q[4] = {b0, t0, t1, b1};
        const Vector3 centre = (b0 + b1 + t0 + t1) * 0.25f;
        if (glm::dot(QuadNormal(q), centre - axisMid) < 0.0f)
            std::swap(q[1], q[3]);
        AddFace(q, m, col);
    }
}

void MeshBuilder::AddFrustum(float bottom, float top, float height, int segments, const Color& color,
                             const Matrix4& placement)
{
    segments = ClampSegments(segments, 3);
    const Color32 c = Color32::From(color);
    const Matrix4 nm = NormalMatrix(placement);
    const float h = std::max(height, 0.0f);
    // Caps as degenerate rings keep the winding rule of AddRing in one place.
    auto cap = [&](float r, float y, bool up)
    {
        if (r <= 0.0f)
            return;
        for (int i = 0; i < segments; ++i)
        {
            const float a0 = 2.0f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2.0f * Mathf::Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Vector3 p0(0.0f, y, 0.0f);
            Vector3 p1(r * Mathf::Cos(a0), y, r * Mathf::Sin(a0));
            Vector3 p2(r * Mathf::Cos(a1), y, r * Mathf::Sin(a1));
            const Vector3 n = FaceNormal(p0, p1, p2);
            if ((n.y > 0.0f) != up)
                std::swap(p1, p2);
            AddTriangle(TransformPoint(placement, p0), TransformPoint(placement, p1),
                        TransformPoint(placement, p2), color);
        }
    };
    cap(bottom, 0.0f, false);
    AddRing(bottom, top, 0.0f, h, segments, c, placement, nm);
    cap(top, h, true);
}

void MeshBuilder::AddCylinder(float radius, float height, int segments, const Color& color,
                              const Matrix4& placement)
{
    AddFrustum(radius, radius, height, segments, color, placement);
}

void MeshBuilder::AddCone(float radius, float height, int segments, const Color& color,
                          const Matrix4& placement)
{
    AddFrustum(radius, 0.0f, height, segments, color, placement);
}

void MeshBuilder::AddSphere(float radius, int segments, const Color& color, const Matrix4& placement,
                            bool smooth)
{
    segments = ClampSegments(segments, 4);
    const int rings = std::max(2, segments / 2);
    const Color32 c = Color32::From(color);
    auto point = [&](int ring, int seg)
    {
        const float phi = Mathf::Pi * static_cast<float>(ring) / static_cast<float>(rings);
        const float theta = 2.0f * Mathf::Pi * static_cast<float>(seg) / static_cast<float>(segments);
        return Vector3(radius * Mathf::Sin(phi) * Mathf::Cos(theta), -radius * Mathf::Cos(phi),
                       radius * Mathf::Sin(phi) * Mathf::Sin(theta));
    };
    if (smooth)
    {
        const Matrix4 nm = NormalMatrix(placement);
        const std::uint32_t base = static_cast<std::uint32_t>(m_positions.size());
        for (int r = 0; r <= rings; ++r)
            for (int s = 0; s <= segments; ++s)
            {
                const Vector3 p = point(r, s);
                const Vector3 n = radius > 0.0f ? p / radius : Vector3(0, 1, 0);
                AddVertex(TransformPoint(placement, p), TransformNormal(nm, n), c,
                          {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
            }
        const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s)
            {
                const std::uint32_t a =
                    base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
                const std::uint32_t b = a + stride;
                m_indices.insert(m_indices.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        return;
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            Vector3 q[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            const Vector3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
            if (glm::dot(QuadNormal(q), centre) < 0.0f)
                std::swap(q[1], q[3]);
            AddFace(q, placement, color);
        }
}

void MeshBuilder::AddCapsule(float radius, float height, int segments, const Color& color,
                             const Matrix4& placement)
{
    segments = ClampSegments(segments, 4);
    const float r = std::max(radius, 0.0f);
    const float h = std::max(height, 2.0f * r);
    const float half = h * 0.5f - r;
    const int cap = std::max(1, segments / 4);
    std::vector<ProfilePoint> profile;
    profile.push_back({0.0f, -half - r});
    for (int i = 1; i <= cap; ++i)
    {
        const float a = 0.5f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({r * Mathf::Sin(a), -half - r * Mathf::Cos(a)});
    }
    for (int i = 0; i <= cap; ++i)
    {
        const float a = 0.5f * Mathf::Pi * static_cast<float>(i) / static_cast<float>(cap);
        profile.push_back({r * Mathf::Cos(a), half + r * Mathf::Sin(a)});
    }
    const Color32 c = Color32::From(color);
    const Matrix4 nm = NormalMatrix(placement);
    for (size_t i = 0; i + 1 < profile.size(); ++i)
    {
        const ProfilePoint& a = profile[i];
        const ProfilePoint& b = profile[i + 1];
        if (a.y == b.y && a.radius == b.radius)
            continue;
        AddRing(a.radius, b.radius, a.y, b.y, segments, c, placement, nm);
    }
}

void MeshBuilder::AddPlane(float width, float depth, const Color& color, const Matrix4& placement, int cellsX,
                           int cellsZ)
{
    cellsX = std::clamp(cellsX, 1, 256);
    cellsZ = std::clamp(cellsZ, 1, 256);
    const Color32 c = Color32::From(color);
    const Vector3 n = TransformNormal(NormalMatrix(placement), Vector3(0, 1, 0));
    const std::uint32_t base = static_cast<std::uint32_t>(m_positions.size());
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x)
        {
            const float u = static_cast<float>(x) / static_cast<float>(cellsX);
            const float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            AddVertex(TransformPoint(placement, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}), n, c,
                      {u, v});
        }
    const std::uint32_t stride = static_cast<std::uint32_t>(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x)
        {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            const std::uint32_t b = a + stride;
            // Counter-clockwise seen from +y.
            m_indices.insert(m_indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
}

void MeshBuilder::AddMesh(const Mesh& mesh, const Matrix4& placement, const Color& tint)
{
    const Matrix4 nm = NormalMatrix(placement);
    const std::uint32_t base = static_cast<std::uint32_t>(m_positions.size());
    const auto& pos = mesh.Vertices();
    const auto& nor = mesh.Normals();
    const auto& col = mesh.Colors();
    const auto& uv = mesh.UVs();
    for (size_t i = 0; i < pos.size(); ++i)
    {
        const Vector3 n = i < nor.size() ? nor[i] : Vector3(0, 1, 0);
        const Color32 c = i < col.size() ? col[i] : Color32{};
        AddVertex(TransformPoint(placement, pos[i]), TransformNormal(nm, n), Multiply(c, tint),
                  i < uv.size() ? uv[i] : Vector2(0.0f));
    }
    for (std::uint32_t idx : mesh.Indices())
        if (idx < pos.size())
            m_indices.push_back(base + idx);
}

void MeshBuilder::Append(const MeshBuilder& other, const Matrix4& placement, const Color& tint)
{
    const Matrix4 nm = NormalMatrix(placement);
    const std::uint32_t base = static_cast<std::uint32_t>(m_positions.size());
    for (size_t i = 0; i < other.m_positions.size(); ++i)
        AddVertex(TransformPoint(placement, other.m_positions[i]), TransformNormal(nm, other.m_normals[i]),
                  Multiply(other.m_colors[i], tint), other.m_uvs[i]);
    for (std::uint32_t idx : other.m_indices) m_indices.push_back(base + idx);
}

void MeshBuilder::Clear()
{
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
}

std::shared_ptr<Mesh> MeshBuilder::Build() const
{
    auto mesh = std::make_shared<Mesh>();
    WriteTo(*mesh);
    return mesh;
}

void MeshBuilder::WriteTo(Mesh& mesh) const
{
    mesh.SetVertices(m_positions);
    mesh.SetNormals(m_normals);
    mesh.SetColors(std::span<const Color32>(m_colors));
    mesh.SetUVs(m_uvs);
    mesh.SetIndices(m_indices);
    mesh.RecalculateBounds();
}

}  // namespace Snow
