#include "engine/render/FrameBuilder.h"

#include "engine/render/FrameStream.h"

#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

using namespace FrameStream;

namespace
{
std::shared_ptr<Texture> MakeSoftTexture()
{
    const int h = 64;
    auto t = std::make_shared<Texture>(2 * h, h);
    t->SetName("SoftPuff");
    std::vector<Color32>& px = t->MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < h; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / h * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A smooth falloff reads as a puff of powder rather than a disc.
            const float a = Mathf::Clamp01(1.0f - d);
            const float soft = a * a * (3.0f - 2.0f * a);
            px[static_cast<size_t>(y) * (2 * h) + static_cast<size_t>(h + x)] =
                Color32{255, 255, 255, static_cast<std::uint8_t>(soft * 255.0f)};
        }
    return t;
}

Bounds VertexBounds(const Mesh& mesh)
{
    const auto& pos = mesh.Vertices();
    if (pos.empty())
        return {};
    Vector3 lo = pos[0];
    Vector3 hi = pos[0];
    for (const Vector3& p : pos)
    {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

// `w * Vector4(p, 1)` without the call, summed in glm's order ((c0 x + c1 y) + (c2 z + c3)), so the very
// same bits: the frame places a sphere for every moving renderer.
Vector3 Placed(const Matrix4& w, const Vector3& p)
{
    return (Vector3(w[0]) * p.x + Vector3(w[1]) * p.y) + (Vector3(w[2]) * p.z + Vector3(w[3]));
}

// Vertex `i` of a dynamic mesh as the stream holds it: placed by `w` (unless `identity`), tinted (if
// `tinted`), missing arrays filled in.
StreamVertex StreamedVertex(const Mesh& mesh, size_t i, const Matrix4& w, bool identity, const Color32& tint,
                            bool tinted)
{
    const auto& pos = mesh.Vertices();
    const auto& nor = mesh.Normals();
    const auto& col = mesh.Colors();
    const auto& uv = mesh.UVs();
    StreamVertex v;
    v.position = identity ? pos[i] : Vector3(w * Vector4(pos[i], 1.0f));
    const Vector3 nv = i < nor.size() ? nor[i] : Vector3(0, 1, 0);
    v.normal = identity ? nv : Vector3(w * Vector4(nv, 0.0f));
    Color32 c = i < col.size() ? col[i] : Color32{};
    if (tinted)
        c = {static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
             static_cast<std::uint8_t>(c.b * tint.b / 255), static_cast<std::uint8_t>(c.a * tint.a / 255)};
    v.color = c;
    v.uv = i < uv.size() ? uv[i] : Vector2(0.0f);
    v.extra = {};
    return v;
}

// Appends a dynamic mesh to the stream at its placement: each array grows once and is written in place,
// and a world-space mesh with all its arrays (trails, skid marks) is copied without a branch per vertex.
// The same values in the same order as a push per vertex and index with every branch.
void StreamMesh(const Mesh& mesh, const Matrix4& w, const Color32& tint, FrameData& frame)
{
    const auto& pos = mesh.Vertices();
    const auto& nor = mesh.Normals();
    const auto& col = mesh.Colors();
    const auto& uv = mesh.UVs();
    const size_t n = pos.size();
    const std::uint32_t base = static_cast<std::uint32_t>(frame.vertices.size());
    const auto& idx = mesh.Indices();
    StreamVertex* out = Extend(frame.vertices, n);
    const bool identity = w == Matrix4(1.0f);
    const bool tinted = !(tint == Color32{});
    if (identity && !tinted && nor.size() >= n && col.size() >= n && uv.size() >= n)
        for (size_t i = 0; i < n; ++i) out[i] = {pos[i], nor[i], col[i], uv[i], Color32{}};
    else
        for (size_t i = 0; i < n; ++i) out[i] = StreamedVertex(mesh, i, w, identity, tint, tinted);
    // An index past the mesh's vertices (a mesh being rebuilt) points at its first vertex instead.
    std::uint32_t* ix = Extend(frame.indices, idx.size());
    const std::uint32_t count = static_cast<std::uint32_t>(n);
    for (size_t j = 0; j < idx.size(); ++j) ix[j] = base + (idx[j] < count ? idx[j] : 0u);
}

// Appends the quads of a mesh that keeps its loose quads (Mesh::KeepsLooseQuads) that `visible` may see,
// each as StreamMesh would put it but with only its own four vertices; what a quad out of view or unused
// leaves out draws no pixel. A trail reaches far up the slope out of view: the whole trail or whole groups
// of its quads are passed by one sphere, the rest by their own, all kept by the mesh as quads are written.
template <typename Visible>
void StreamLooseQuads(const Mesh& mesh, const Vector4& meshSphere, const Matrix4& w, const Color32& tint,
                      FrameData& frame, Visible&& visible)
{
    const auto& idx = mesh.Indices();
    const bool identity = w == Matrix4(1.0f);
    const bool tinted = !(tint == Color32{});
    const float scale = identity ? 1.0f : MaxScale(w);
    const auto seen = [&](const Vector4& s)
    { return s.w >= 0.0f && visible(identity ? Vector3(s) : Placed(w, Vector3(s)), s.w * scale); };
    if (!seen(meshSphere))
        return;
    const std::span<const Vector4> spheres = mesh.QuadSpheres();
    const std::span<const Vector4> groups = mesh.QuadGroupSpheres();
    for (size_t g = 0; g < groups.size(); ++g)
    {
        if (!seen(groups[g]))
            continue;
        const size_t last = std::min(spheres.size(), (g + 1) * Mesh::kQuadGroup);
        for (size_t q = g * Mesh::kQuadGroup; q < last; ++q)
        {
            if (!seen(spheres[q]))
                continue;
            const std::uint32_t* qi = &idx[q * 6];
            const auto base = static_cast<std::uint32_t>(frame.vertices.size());
            StreamVertex* out = Extend(frame.vertices, 4);
            for (size_t k = 0; k < 4; ++k) out[k] = StreamedVertex(mesh, q * 4 + k, w, identity, tint, tinted);
            std::uint32_t* ix = Extend(frame.indices, 6);
            for (size_t j = 0; j < 6; ++j) ix[j] = base + (qi[j] - static_cast<std::uint32_t>(q * 4));
        }
    }
}

}  // namespace

FrameBuilder::FrameBuilder()
{
    m_softTexture = MakeSoftTexture();
    m_blobMaterial = std::make_shared<Material>(ShaderKind::Sprite, "BlobShadow");
    m_blobMaterial->SetTexture(m_softTexture);
    m_particleMaterial = std::make_shared<Material>(ShaderKind::Sprite, "Particle");
    m_particleMaterial->SetTexture(m_softTexture);
    m_spriteMaterial = std::make_shared<Material>(ShaderKind::Sprite, "Sprite");
    m_textMaterial = std::make_shared<Material>(ShaderKind::Sprite, "Text");
    m_textMaterial->SetFog(false);
}

void FrameBuilder::Build(RenderWorld& world, const RenderSettings& settings, int width, int height,
                         FrameData& frame, Camera* only)
{
    frame.Reset();
    frame.width = width;
    frame.height = height;
    frame.settings = settings;
    m_cameras.clear();
    for (int i = 0; i < Camera::LiveCount(); ++i)
        if (!only || Camera::Live(i) == only)
            m_cameras.push_back(Camera::Live(i));
    // Insertion sort: a handful of cameras, and equal depths keep the order they came alive in.
    for (size_t i = 1; i < m_cameras.size(); ++i)
        for (size_t j = i; j > 0 && m_cameras[j]->Depth() < m_cameras[j - 1]->Depth(); --j)
            std::swap(m_cameras[j], m_cameras[j - 1]);
    for (Camera* cam : m_cameras)
    {
        if (frame.passCount == static_cast<int>(frame.passes.size()))
            frame.passes.emplace_back();
        CameraPass& pass = frame.passes[static_cast<size_t>(frame.passCount++)];
        BuildPass(*cam, world, settings, frame, pass);
    }
}

void FrameBuilder::BuildPass(Camera& camera, RenderWorld& world, const RenderSettings& settings,
                             FrameData& frame, CameraPass& pass)
{
    pass.items.clear();
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.position = camera.GetTransform().Position();
    const Quaternion rot = camera.GetTransform().Rotation();
    pass.forward = Forward(rot);
    pass.pixelRect = camera.PixelRect();
    pass.clear = camera.BackgroundColor();
    pass.clearColor = camera.ClearsColor();
    pass.orthographic = camera.Orthographic();
    m_camRight = Right(rot);
    m_camUp = Up(rot);
    m_camForward = pass.forward;
    m_camPosition = pass.position;
    m_cullingMask = camera.CullingMask();
    pass.cullingMask = m_cullingMask;

    const Matrix4 vp = pass.projection * pass.view;
    for (int i = 0; i < 3; ++i)
    {
        const Vector4 row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        const Vector4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
        m_planes[i * 2] = row3 + row;
        m_planes[i * 2 + 1] = row3 - row;
    }
    // The planes' normal lengths once per pass rather than six square roots per test (the same values).
    for (int i = 0; i < 6; ++i) m_planeLengths[i] = glm::length(Vector3(m_planes[i]));
    auto visible = [&](const Vector3& c, float r) { return SphereVisible(c, r); };

    m_blobs.clear();
    m_transparent.clear();
    const Vector3 sun = glm::normalize(settings.lightDirection);
    m_sunShift = sun.y < -0.05f ? Vector3(sun.x, 0.0f, sun.z) / -sun.y * 0.5f : Vector3(0.0f);
    std::vector<DrawItem>& dynamicItems = m_dynamicItems;
    dynamicItems.clear();
    for (const MeshBatch& batch : world.Batches())
    {
        if (batch.renderers.empty() || !batch.material)
            continue;
        const Material& mat = *batch.material;
        if (batch.dynamic)
        {
            const int firstIndex = static_cast<int>(frame.indices.size());
            for (MeshRenderer* r : batch.renderers)
            {
                if (r->m_culled || !(m_cullingMask & (1u << r->GetSceneObject().GetLayer())))
                    continue;
                const Mesh& mesh = *r->GetMesh();
                const Matrix4& w = r->WorldMatrix();
                if (r->m_vertexBoundsVersion != mesh.Version())
                {
                    r->m_looseQuadsHold = mesh.HasLooseQuads() && mesh.KeepsLooseQuads();
                    // Loose quads are passed by the spheres the mesh keeps round them.
                    if (r->m_looseQuadsHold)
                        r->m_looseQuadsSphere = mesh.LooseQuadsSphere();
                    else
                        r->m_vertexBounds = VertexBounds(mesh);
                    r->m_vertexBoundsVersion = mesh.Version();
                }
                if (r->m_looseQuadsHold)
                {
                    StreamLooseQuads(mesh, r->m_looseQuadsSphere, w, Color32::From(r->Tint()), frame, visible);
                    continue;
                }
                const Bounds& b = r->m_vertexBounds;
                if (!visible(Placed(w, b.center), 0.5f * glm::length(b.size) * MaxScale(w)))
                    continue;
                // A mesh that breaks the loose-quad promise is streamed whole.
                StreamMesh(mesh, w, Color32::From(r->Tint()), frame);
            }
            const int count = static_cast<int>(frame.indices.size()) - firstIndex;
            if (count > 0)
            {
                DrawItem item = StreamItem(&mat, nullptr, firstIndex, count);
                if (mat.IsTransparent())
                    dynamicItems.push_back(item);
                else
                    pass.items.push_back(item);
            }
            continue;
        }

        const Mesh& mesh = *batch.mesh;
        const Bounds& b = mesh.GetBounds();
        const float localRadius = 0.5f * glm::length(b.size);
        const int first = static_cast<int>(frame.instances.size());
        for (MeshRenderer* r : batch.renderers)
        {
            if (r->m_culled || !(m_cullingMask & (1u << r->GetSceneObject().GetLayer())))
                continue;
            const Matrix4& w = r->WorldMatrix();
            if (r->m_sphereWorldVersion != r->m_worldVersion || r->m_sphereMesh != &mesh ||
                r->m_sphereMeshVersion != mesh.Version())
            {
                r->m_sphereCentre = Placed(w, b.center);
                r->m_sphereRadius = localRadius * MaxScale(w);
                r->m_sphereWorldVersion = r->m_worldVersion;
                r->m_sphereMesh = &mesh;
                r->m_sphereMeshVersion = mesh.Version();
            }
            const Vector3 centre = r->m_sphereCentre;
            const float radius = r->m_sphereRadius;
            if (r->CastsBlobShadow())
            {
                const Vector3 p(w[3]);
                const float ground = r->BlobShadowGround();
                const float height = std::max(0.0f, p.y - ground);
                const float fade = Mathf::Clamp01(1.0f - height / 3.0f);
                // The shadow falls a little away from the sun, by the height of the object's middle, so it
                // peeks out from under trees and skiers seen from above; it fades and shrinks in the air.
                const float lift = std::clamp(centre.y - ground, 0.0f, 2.0f * r->BlobShadowRadius());
                const Vector3 shift = m_sunShift * lift;
                if (fade > 0.0f)
                    m_blobs.push_back({{p.x + shift.x, ground, p.z + shift.z},
                                       r->BlobShadowRadius() * (0.6f + 0.4f * fade),
                                       fade});
            }
            if (!visible(centre, radius))
                continue;
            frame.instances.push_back({w, r->Tint()});
        }
        const int count = static_cast<int>(frame.instances.size()) - first;
        if (count == 0)
            continue;
        DrawItem item;
        item.instanced = true;
        item.mesh = &mesh;
        item.material = &mat;
        item.first = first;
        item.count = count;
        item.blend = mat.GetBlend();
        item.depthTest = mat.DepthTest();
        item.depthWrite = !mat.IsTransparent();
        item.fog = mat.UsesFog();
        if (!mat.IsTransparent())
        {
            pass.items.push_back(item);
            continue;
        }
        // Far to near inside the batch, so overlapping translucent panels blend in order.
        m_sort.clear();
        for (int i = 0; i < count; ++i)
        {
            const Vector3 p(frame.instances[static_cast<size_t>(first + i)].world[3]);
            m_sort.push_back({glm::dot(p - m_camPosition, m_camForward), first + i});
        }
        std::sort(m_sort.begin(), m_sort.end(),
                  [](const SortEntry& a, const SortEntry& b)
                  { return a.depth != b.depth ? a.depth > b.depth : a.index < b.index; });
        m_instanceScratch.clear();
        for (const SortEntry& e : m_sort)
            m_instanceScratch.push_back(frame.instances[static_cast<size_t>(e.index)]);
        std::copy(m_instanceScratch.begin(), m_instanceScratch.end(), frame.instances.begin() + first);
        m_transparent.push_back(item);
    }

    AppendBlobShadows(settings, frame, pass);
    // Skid marks and other translucent dynamic meshes lie on the ground: right after the shadows.
    pass.items.insert(pass.items.end(), dynamicItems.begin(), dynamicItems.end());
    // std::sort rather than stable_sort: the latter takes a heap buffer every frame. Batches are built in
    // registry order, so ties between equal keys still come out the same way every frame.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [&](const DrawItem& a, const DrawItem& b)
              {
                  if (a.material->RenderQueue() != b.material->RenderQueue())
                      return a.material->RenderQueue() < b.material->RenderQueue();
                  const Vector3 pa(frame.instances[static_cast<size_t>(a.first)].world[3]);
                  const Vector3 pb(frame.instances[static_cast<size_t>(b.first)].world[3]);
                  const float da = glm::dot(pa - m_camPosition, m_camForward);
                  const float db = glm::dot(pb - m_camPosition, m_camForward);
                  return da != db ? da > db : a.first < b.first;
              });
    pass.items.insert(pass.items.end(), m_transparent.begin(), m_transparent.end());
    AppendSprites(world, frame, pass);
    AppendParticles(world, frame, pass);
    AppendTexts(world, frame, pass);
}

void FrameBuilder::AppendBlobShadows(const RenderSettings& settings, FrameData& frame, CameraPass& pass)
{
    if (m_blobs.empty())
        return;
    const int first = static_cast<int>(frame.indices.size());
    const Vector4 uv(kSoftU0, 0.0f, kSoftU1, 1.0f);
    for (const Blob& b : m_blobs)
    {
        Color c = settings.blobShadowColor;
        c.a = settings.blobShadowStrength * b.fade;
        const float r = b.radius;
        const float y = b.position.y + 0.012f;
        const Vector3 q[4] = {{b.position.x - r, y, b.position.z - r},
                              {b.position.x + r, y, b.position.z - r},
                              {b.position.x + r, y, b.position.z + r},
                              {b.position.x - r, y, b.position.z + r}};
        PushQuad(frame, q, uv, Color32::From(c), Vector3(0.0f));
    }
    DrawItem item =
        StreamItem(m_blobMaterial.get(), nullptr, first, static_cast<int>(frame.indices.size()) - first);
    item.depthWrite = false;
    pass.items.push_back(item);
}

void FrameBuilder::Count(const RenderWorld& world, RenderStats& stats)
{
    int calls = 0;
    int instances = 0;
    int batches = 0;
    bool shadows = false;
    for (const MeshBatch& b : world.Batches())
    {
        if (b.renderers.empty())
            continue;
        ++calls;
        if (!b.dynamic)
        {
            ++batches;
            instances += static_cast<int>(b.renderers.size());
            // One caster is enough to know: the rest of a crowd's renderers are not visited every frame.
            for (size_t i = 0; i < b.renderers.size() && !shadows; ++i)
                shadows = b.renderers[i]->CastsBlobShadow();
        }
    }
    int particles = 0;
    for (int n : world.ParticleCounts()) particles += n;
    const int cameras = std::max(1, Camera::LiveCount());
    calls += (shadows ? 1 : 0) + (particles > 0 ? 1 : 0) + (world.Sprites().empty() ? 0 : 1) +
             (world.Texts().empty() ? 0 : 1);
    stats.drawCalls = Camera::LiveCount() == 0 ? 0 : calls * cameras;
    stats.instances = instances;
    stats.batches = batches;
    stats.particles = particles;
    stats.sprites = static_cast<int>(world.Sprites().size());
    stats.texts = static_cast<int>(world.Texts().size());
    stats.cameras = Camera::LiveCount();
    stats.triangles = 0;
}

void FrameBuilder::Measure(const FrameData& frame, RenderStats& stats)
{
    stats.drawCalls = static_cast<int>(frame.ui.size());
    stats.instances = 0;
    stats.batches = 0;
    stats.triangles = 0;
    for (int i = 0; i < frame.passCount; ++i)
        for (const DrawItem& d : frame.passes[static_cast<size_t>(i)].items)
        {
            ++stats.drawCalls;
            if (d.instanced)
            {
                ++stats.batches;
                stats.instances += d.count;
                stats.triangles += d.count * d.mesh->TriangleCount();
            }
            else
            {
                stats.triangles += d.count / 3;
            }
        }
    stats.cameras = frame.passCount;
}

}  // namespace Snow
