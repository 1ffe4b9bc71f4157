#include "game/crowd/Trail.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace
{
constexpr int kVertexCount = Trail::MAX_MARKS * 4;
constexpr int kIndexCount = Trail::MAX_MARKS * 6;

// A zero vector comes back as zero instead of being divided by its length, which would spread NaN
// into the vertices.
Snow::Vector3 SafeNormalize(const Snow::Vector3& v)
{
    const float len = glm::length(v);
    return len > 0.0f ? v / len : Snow::Vector3(0.0f);
}
}  // namespace

void Trail::OnCreate()
{
    BuildMesh();
}

void Trail::BuildMesh()
{
    trailmarks.assign(MAX_MARKS, MarkSection());

    Snow::SceneObject& obj = GetSceneObject();
    mf = obj.GetComponent<Snow::MeshFilter>();
    if (!mf)
        mf = obj.AddComponent<Snow::MeshFilter>();
    mr = obj.GetComponent<Snow::MeshRenderer>();
    if (!mr)
        mr = obj.AddComponent<Snow::MeshRenderer>();

    marksMesh = std::make_shared<Snow::Mesh>();
    marksMesh->MarkDynamic();
    // Each mark's quad has its own four vertices, and most of a trail lies out of view behind the crowd.
    marksMesh->MarkLooseQuads();
    mf->SetMesh(marksMesh);

    vertices.assign(kVertexCount, Snow::Vector3(0.0f));
    normals.assign(kVertexCount, Snow::Vector3(0.0f));
    tangents.assign(kVertexCount, Snow::Vector4(0.0f));
    colors.assign(kVertexCount, Snow::Color32{0, 0, 0, 0});
    uvs.assign(kVertexCount, Snow::Vector2(0.0f));
    // With every index at 0, quads not yet written have no area and draw nothing.
    triangles.assign(kIndexCount, 0);

    mr->SetReceiveShadows(false);
    mr->SetMaterial(skidmarksMaterial);
}

int Trail::AddSkidMark(const Snow::Vector3& pos, const Snow::Vector3& normal, float intensity, int lastIndex)
{
    // Covers calls before BuildMesh, when there are no marks, and keeps lastIndex inside the ring;
    // -1 is let through as the start of a ribbon.
    if (trailmarks.empty() || lastIndex < -1 || lastIndex >= MAX_MARKS)
        return -1;
    if (intensity > 1.0f)
        intensity = 1.0f;
    else if (intensity < 0.0f)
        return -1;

    // Until the point is far enough away the old index is returned and nothing is stored, so a
    // caller may call every frame and the spacing still holds. Squared lengths avoid a root.
    if (lastIndex != -1)
    {
        const Snow::Vector3 d = pos - trailmarks[lastIndex].Pos;
        if (glm::dot(d, d) < MIN_SQR_DISTANCE)
            return lastIndex;
    }

    MarkSection& cur = trailmarks[markIndex];
    cur.Pos = pos + normal * GROUND_OFFSET;
    cur.Normal = normal;
    // The clamp above keeps this within a byte; the fraction is cut off, so 0.5 becomes 127.
    cur.Intensity = static_cast<std::uint8_t>(intensity * 255.0f);
    cur.LastIndex = lastIndex;

    if (lastIndex != -1)
    {
        MarkSection& last = trailmarks[lastIndex];
        const Snow::Vector3 dir = cur.Pos - last.Pos;
        // The side vector lies across both travel and ground normal: moving along +z on ground
        // facing +y gives (-1, 0, 0), so with a width of 0.4 Posl lies 0.2 toward -x and Posr 0.2
        // toward +x.
        const Snow::Vector3 side = SafeNormalize(glm::cross(dir, normal));
        const Snow::Vector3 half = side * width * 0.5f;
        cur.Posl = cur.Pos + half;
        cur.Posr = cur.Pos - half;
        cur.Tangent = Snow::Vector4(side, 1.0f);
        // The first mark of a strip has no direction of its own; it borrows the second mark's edges, so
        // the strip's first quad is degenerate and the trail shows from the third mark on.
        if (last.LastIndex == -1)
        {
            last.Tangent = cur.Tangent;
            last.Posl = cur.Pos + half;
            last.Posr = cur.Pos - half;
        }
    }

    // This has to come before markIndex advances, because it takes the mark to build from
    // markIndex.
    UpdateSkidmarksMesh();

    const int r = markIndex;
    // After the last slot the ring starts again at 0 and new marks replace the oldest.
    markIndex = (markIndex + 1) % MAX_MARKS;
    return r;
}

void Trail::UpdateSkidmarksMesh()
{
    const int k = markIndex;
    const MarkSection& cur = trailmarks[k];
    if (cur.LastIndex == -1)
        return;
    const MarkSection& last = trailmarks[cur.LastIndex];

    const int v = k * 4;
    vertices[v] = last.Posl;
    vertices[v + 1] = last.Posr;
    vertices[v + 2] = cur.Posl;
    vertices[v + 3] = cur.Posr;

    normals[v] = last.Normal;
    normals[v + 1] = last.Normal;
    normals[v + 2] = cur.Normal;
    normals[v + 3] = cur.Normal;

    tangents[v] = last.Tangent;
    tangents[v + 1] = last.Tangent;
    tangents[v + 2] = cur.Tangent;
    tangents[v + 3] = cur.Tangent;

    // Black with the mark's strength as alpha: the trail material decides the colour ("_VertexAlphaOnly").
    colors[v] = colors[v + 1] = Snow::Color32{0, 0, 0, last.Intensity};
    colors[v + 2] = colors[v + 3] = Snow::Color32{0, 0, 0, cur.Intensity};

    uvs[v] = Snow::Vector2(0, 0);
    uvs[v + 1] = Snow::Vector2(1, 0);
    uvs[v + 2] = Snow::Vector2(0, 1);
    uvs[v + 3] = Snow::Vector2(1, 1);

    const int t = k * 6;
    triangles[t] = v;
    triangles[t + 1] = v + 2;
    triangles[t + 2] = v + 1;
    triangles[t + 3] = v + 2;
    triangles[t + 4] = v + 3;
    triangles[t + 5] = v + 1;

    dirtyFirst = std::min(dirtyFirst, k);
    dirtyLast = std::max(dirtyLast, k);
    updated = true;
    SetLateTickPaused(false);
}

void Trail::LateTick(float /*dt*/)
{
    if (updated)
    {
        Upload();
        idleLateTicks = 0;
        return;
    }
    // A trail left as it is (its skier gone or out of sight) has nothing to upload until the next mark: a
    // level leaves hundreds of them. One being laid rests only after a second without a mark, so a skier
    // marking every few frames does not leave and join the frame's list each time.
    if (++idleLateTicks >= kIdleLateTicksToRest)
        SetLateTickPaused(true);
}

void Trail::Upload()
{
    updated = false;
    // The first upload, and the one after Reset, hands over the whole arrays; later ones write
    // only into the part that changed.
    if (!meshFilled)
    {
        marksMesh->SetVertices(vertices);
        marksMesh->SetNormals(normals);
        marksMesh->SetTangents(tangents);
        marksMesh->SetTriangles(triangles);
        marksMesh->SetColors(colors);
        marksMesh->SetUVs(uvs);
        meshFilled = true;
    }
    else if (dirtyFirst <= dirtyLast)
    {
        // A mark changes one quad: copying the run of changed quads leaves the mesh equal to the arrays.
        const auto v = static_cast<std::size_t>(dirtyFirst * 4);
        // For dirty marks 5 to 7 the run starts at vertex 20 and holds 12 vertices.
        const auto vn = static_cast<std::size_t>((dirtyLast - dirtyFirst + 1) * 4);
        marksMesh->WriteVertices(v, std::span(vertices).subspan(v, vn), std::span(normals).subspan(v, vn),
                                 std::span(tangents).subspan(v, vn), std::span(colors).subspan(v, vn),
                                 std::span(uvs).subspan(v, vn));
        std::array<std::uint32_t, 6> quad{};
        for (int k = dirtyFirst; k <= dirtyLast; ++k)
        {
            for (int i = 0; i < 6; ++i)
                quad[static_cast<size_t>(i)] = static_cast<std::uint32_t>(triangles[static_cast<size_t>(k * 6 + i)]);
            marksMesh->WriteIndices(static_cast<std::size_t>(k * 6), quad);
        }
    }
    // An empty range: the first is above any mark and the last below, so the next mark's min and
    // max set both ends.
    dirtyFirst = MAX_MARKS;
    dirtyLast = -1;
    if (!haveSetBounds)
    {
        // Huge fixed bounds: the marks are never culled and the bounds are never recomputed.
        marksMesh->SetBounds(Snow::Bounds{Snow::Vector3(0.0f), Snow::Vector3(10000.0f)});
        haveSetBounds = true;
    }
    // The holder already has this mesh; handing it over again would only rebatch the renderer.
    if (mf->GetMesh() != marksMesh)
        mf->SetMesh(marksMesh);
    ++m_uploadCount;
}

void Trail::Reset()
{
    if (!marksMesh)
        return;
    for (MarkSection& m : trailmarks) m.Reset();
    std::fill(vertices.begin(), vertices.end(), Snow::Vector3(0.0f));
    std::fill(normals.begin(), normals.end(), Snow::Vector3(0.0f));
    std::fill(tangents.begin(), tangents.end(), Snow::Vector4(0.0f));
    std::fill(uvs.begin(), uvs.end(), Snow::Vector2(0.0f));
    std::fill(triangles.begin(), triangles.end(), 0);
    updated = true;
    SetLateTickPaused(false);
    meshFilled = false;
    Upload();
    markIndex = 0;
}
