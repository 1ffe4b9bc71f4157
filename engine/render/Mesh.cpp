#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Snow
{

namespace
{
template <typename T>
void Assign(std::vector<T>& dst, std::span<const T> src)
{
    // assign() reuses the storage when the size fits, which is what keeps per-frame updates allocation-free.
    dst.assign(src.begin(), src.end());
}

template <typename T>
void Overwrite(std::vector<T>& dst, std::size_t first, std::span<const T> src)
{
    if (first >= dst.size())
        return;
    const std::size_t n = std::min(src.size(), dst.size() - first);
    std::copy_n(src.begin(), n, dst.begin() + static_cast<std::ptrdiff_t>(first));
}
}  // namespace

void Mesh::Touch()
{
    ++m_version;
    if (!m_boundsFixed)
        m_boundsDirty = true;
}

void Mesh::SetVertices(std::span<const Vector3> positions)
{
    Assign(m_positions, positions);
    DirtyAllQuads();
    Touch();
}

void Mesh::SetNormals(std::span<const Vector3> normals)
{
    Assign(m_normals, normals);
    ++m_version;
}

void Mesh::SetTangents(std::span<const Vector4> tangents)
{
    Assign(m_tangents, tangents);
}

void Mesh::SetColors(std::span<const Color32> colors)
{
    Assign(m_colors, colors);
    ++m_version;
}

void Mesh::SetColors(std::span<const Color> colors)
{
    m_colors.resize(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) m_colors[i] = Color32::From(colors[i]);
    ++m_version;
}

void Mesh::SetUVs(std::span<const Vector2> uvs)
{
    Assign(m_uvs, uvs);
    ++m_version;
}

void Mesh::SetIndices(std::span<const std::uint32_t> indices)
{
    Assign(m_indices, indices);
    DirtyAllQuads();
    // Sized where the mesh is laid out (a trail's first marks), not at its first draw.
    if (m_looseQuads)
        RefreshQuads();
    ++m_version;
}

void Mesh::SetTriangles(std::span<const int> indices)
{
    m_indices.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        m_indices[i] = static_cast<std::uint32_t>(std::max(indices[i], 0));
    DirtyAllQuads();
    if (m_looseQuads)
        RefreshQuads();
    ++m_version;
}

void Mesh::WriteVertices(std::size_t first, std::span<const Vector3> positions, std::span<const Vector3> normals,
                         std::span<const Vector4> tangents, std::span<const Color32> colors,
                         std::span<const Vector2> uvs)
{
    Overwrite(m_positions, first, positions);
    Overwrite(m_normals, first, normals);
    Overwrite(m_tangents, first, tangents);
    Overwrite(m_colors, first, colors);
    Overwrite(m_uvs, first, uvs);
    if (positions.empty())
        ++m_version;
    else
    {
        DirtyQuads(first / 4, (first + positions.size() + 3) / 4);
        Touch();
    }
}

void Mesh::WriteIndices(std::size_t first, std::span<const std::uint32_t> indices)
{
    Overwrite(m_indices, first, indices);
    DirtyQuads(first / 6, (first + indices.size() + 5) / 6);
    ++m_version;
}

void Mesh::Clear()
{
    m_positions.clear();
    m_normals.clear();
    m_tangents.clear();
    m_colors.clear();
    m_uvs.clear();
    m_indices.clear();
    DirtyAllQuads();
    Touch();
}

void Mesh::DirtyQuads(std::size_t first, std::size_t end)
{
    if (m_quadsFirst >= m_quadsEnd)
    {
        m_quadsFirst = first;
        m_quadsEnd = end;
        return;
    }
    m_quadsFirst = std::min(m_quadsFirst, first);
    m_quadsEnd = std::max(m_quadsEnd, end);
}

bool Mesh::KeepsLooseQuads() const
{
    RefreshQuads();
    return m_quadsKept && m_brokenQuads == 0;
}

std::span<const Vector4> Mesh::QuadSpheres() const
{
    RefreshQuads();
    return std::span(m_quadSpheres).first(m_quads);
}

std::span<const Vector4> Mesh::QuadGroupSpheres() const
{
    RefreshQuads();
    return m_quadSpheres.empty() ? std::span<const Vector4>()
                                 : std::span(m_quadSpheres).subspan(m_quads, m_quadSpheres.size() - m_quads - 1);
}

Vector4 Mesh::LooseQuadsSphere() const
{
    RefreshQuads();
    return m_quadSpheres.empty() ? Vector4(0.0f, 0.0f, 0.0f, -1.0f) : m_quadSpheres.back();
}

namespace
{
// A sphere round `spheres` (those of radius -1 or less left out), a little larger than it needs to be so
// rounding never leaves one poking out; radius -1 when there are none.
Vector4 SphereRound(std::span<const Vector4> spheres)
{
    Vector3 lo(std::numeric_limits<float>::max());
    Vector3 hi(std::numeric_limits<float>::lowest());
    for (const Vector4& s : spheres)
        if (s.w >= 0.0f)
        {
            lo = glm::min(lo, Vector3(s) - s.w);
            hi = glm::max(hi, Vector3(s) + s.w);
        }
    if (lo.x > hi.x)
        return Vector4(0.0f, 0.0f, 0.0f, -1.0f);
    const Vector3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const Vector4& s : spheres)
        if (s.w >= 0.0f)
            radius = std::max(radius, glm::length(Vector3(s) - centre) + s.w);
    return Vector4(centre, radius * 1.0001f + 1e-4f);
}
}  // namespace

void Mesh::RefreshQuads() const
{
    if (m_quadsFirst >= m_quadsEnd)
        return;
    constexpr float kUnused = -1.0f;
    constexpr float kBroken = -2.0f;
    const std::size_t quads = m_positions.size() / 4;
    m_quadsKept = m_looseQuads && m_positions.size() == quads * 4 && m_indices.size() == quads * 6;
    if (!m_quadsKept)
    {
        m_quadSpheres.clear();
        m_quads = 0;
        m_brokenQuads = 0;
        m_quadsFirst = m_quadsEnd = 0;
        return;
    }
    const std::size_t groups = (quads + kQuadGroup - 1) / kQuadGroup;
    if (m_quads != quads || m_quadSpheres.size() != quads + groups + 1)
    {
        m_quadSpheres.assign(quads + groups + 1, Vector4(0.0f, 0.0f, 0.0f, kUnused));
        m_quads = quads;
        m_brokenQuads = 0;
        m_quadsFirst = 0;
        m_quadsEnd = quads;
    }
    const std::size_t end = std::min(m_quadsEnd, quads);
    for (std::size_t q = m_quadsFirst; q < end; ++q)
    {
        Vector4& sphere = m_quadSpheres[q];
        m_brokenQuads -= sphere.w == kBroken ? 1 : 0;
        const std::uint32_t* qi = &m_indices[q * 6];
        if (qi[0] == qi[1] && qi[0] == qi[2] && qi[0] == qi[3] && qi[0] == qi[4] && qi[0] == qi[5])
        {
            sphere = Vector4(0.0f, 0.0f, 0.0f, kUnused);
            continue;
        }
        bool breaks = false;
        for (std::size_t j = 0; j < 6; ++j) breaks = breaks || qi[j] - q * 4 >= 4u;
        if (breaks)
        {
            sphere = Vector4(0.0f, 0.0f, 0.0f, kBroken);
            ++m_brokenQuads;
            continue;
        }
        const Vector3* p = &m_positions[q * 4];
        const Vector3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
        float reach = 0.0f;
        for (int k = 0; k < 4; ++k) reach = std::max(reach, glm::dot(p[k] - centre, p[k] - centre));
        sphere = Vector4(centre, std::sqrt(reach));
    }
    for (std::size_t g = m_quadsFirst / kQuadGroup; g * kQuadGroup < end; ++g)
    {
        const std::size_t first = g * kQuadGroup;
        m_quadSpheres[quads + g] =
            SphereRound(std::span(m_quadSpheres).subspan(first, std::min(quads, first + kQuadGroup) - first));
    }
    m_quadSpheres.back() = SphereRound(std::span(m_quadSpheres).subspan(quads, groups));
    m_quadsFirst = m_quadsEnd = 0;
}

const Bounds& Mesh::GetBounds() const
{
    if (m_boundsDirty && !m_boundsFixed)
    {
        if (m_positions.empty())
        {
            m_bounds = {};
        }
        else
        {
            Vector3 lo(std::numeric_limits<float>::max());
            Vector3 hi(std::numeric_limits<float>::lowest());
            for (const Vector3& p : m_positions)
            {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            m_bounds = {(lo + hi) * 0.5f, hi - lo};
        }
        m_boundsDirty = false;
    }
    return m_bounds;
}

void Mesh::SetBounds(const Bounds& b)
{
    m_bounds = b;
    m_boundsFixed = true;
    m_boundsDirty = false;
}

void Mesh::RecalculateBounds()
{
    m_boundsFixed = false;
    m_boundsDirty = true;
    GetBounds();
}

void Mesh::RecalculateNormals()
{
    m_normals.assign(m_positions.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3)
    {
        const std::uint32_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
        if (a >= m_positions.size() || b >= m_positions.size() || c >= m_positions.size())
            continue;
        const Vector3 n = glm::cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        m_normals[a] += n;
        m_normals[b] += n;
        m_normals[c] += n;
    }
    for (Vector3& n : m_normals)
    {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : Vector3(0.0f, 1.0f, 0.0f);
    }
    ++m_version;
}

}  // namespace Snow
