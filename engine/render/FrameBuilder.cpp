#include "engine/render/FrameBuilder.h"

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

namespace
{
constexpr float kSoftU0 = 0.5f;
constexpr float kSoftU1 = 1.0f;
constexpr float kWhiteU = 0.25f;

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

Vector3 Column(const Matrix4& m, int i) { return Vector3(m[i]); }

float MaxScale(const Matrix4& m)
{
    return std::sqrt(std::max({glm::dot(Column(m, 0), Column(m, 0)), glm::dot(Column(m, 1), Column(m, 1)),
                               glm::dot(Column(m, 2), Column(m, 2))}));
}

void PushQuad(FrameData& frame, const Vector3 (&p)[4], const Vector4& uv, const Color32& c, const Vector3& n,
              const Color32& extra = Color32{0, 0, 0, 0})
{
    const std::uint32_t base = static_cast<std::uint32_t>(frame.vertices.size());
    // Corners: bottom-left, bottom-right, top-right, top-left; uv.y = 0 is the image's top row.
    frame.vertices.push_back({p[0], n, c, {uv.x, uv.w}, extra});
    frame.vertices.push_back({p[1], n, c, {uv.z, uv.w}, extra});
    frame.vertices.push_back({p[2], n, c, {uv.z, uv.y}, extra});
    frame.vertices.push_back({p[3], n, c, {uv.x, uv.y}, extra});
    frame.indices.insert(frame.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

DrawItem StreamItem(const Material* m, const Texture* tex, int first, int count)
{
    DrawItem d;
    d.instanced = false;
    d.material = m;
    d.texture = tex;
    d.first = first;
    d.count = count;
    d.blend = m ? m->GetBlend() : BlendMode::Alpha;
    d.depthTest = m ? m->DepthTest() : true;
    d.depthWrite = d.blend == BlendMode::Opaque;
    d.fog = m ? m->UsesFog() : true;
    return d;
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

void FrameBuilder::BuildPass(Camera& camera, RenderWorld& world, const RenderSettings& settings, FrameData& frame,
                             CameraPass& pass)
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
    auto visible = [&](const Vector3& c, float r) {
        for (const Vector4& p : m_planes)
            if (glm::dot(Vector3(p), c) + p.w < -r * glm::length(Vector3(p)))
                return false;
        return true;
    };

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
                if (!(m_cullingMask & (1u << r->GetSceneObject().GetLayer())))
                    continue;
                const Mesh& mesh = *r->GetMesh();
                const Matrix4& w = r->WorldMatrix();
                if (r->m_vertexBoundsVersion != mesh.Version())
                {
                    r->m_vertexBounds = VertexBounds(mesh);
                    r->m_vertexBoundsVersion = mesh.Version();
                }
                const Bounds& b = r->m_vertexBounds;
                if (!visible(Vector3(w * Vector4(b.center, 1.0f)), 0.5f * glm::length(b.size) * MaxScale(w)))
                    continue;
                const std::uint32_t base = static_cast<std::uint32_t>(frame.vertices.size());
                const auto& pos = mesh.Vertices();
                const auto& nor = mesh.Normals();
                const auto& col = mesh.Colors();
                const auto& uv = mesh.UVs();
                const Color32 tint = Color32::From(r->Tint());
                const bool identity = w == Matrix4(1.0f);
                for (size_t i = 0; i < pos.size(); ++i)
                {
                    StreamVertex v;
                    v.position = identity ? pos[i] : Vector3(w * Vector4(pos[i], 1.0f));
                    const Vector3 n = i < nor.size() ? nor[i] : Vector3(0, 1, 0);
                    v.normal = identity ? n : Vector3(w * Vector4(n, 0.0f));
                    Color32 c = i < col.size() ? col[i] : Color32{};
                    if (!(tint == Color32{}))
                        c = {static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
                             static_cast<std::uint8_t>(c.b * tint.b / 255), static_cast<std::uint8_t>(c.a * tint.a / 255)};
                    v.color = c;
                    v.uv = i < uv.size() ? uv[i] : Vector2(0.0f);
                    v.extra = {};
                    frame.vertices.push_back(v);
                }
                for (std::uint32_t idx : mesh.Indices())
                    frame.indices.push_back(idx < pos.size() ? base + idx : base);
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
            if (!(m_cullingMask & (1u << r->GetSceneObject().GetLayer())))
                continue;
            const Matrix4& w = r->WorldMatrix();
            const Vector3 centre(w * Vector4(b.center, 1.0f));
            const float radius = localRadius * MaxScale(w);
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
                                       r->BlobShadowRadius() * (0.6f + 0.4f * fade), fade});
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
        std::sort(m_sort.begin(), m_sort.end(), [](const SortEntry& a, const SortEntry& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
        });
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
    std::sort(m_transparent.begin(), m_transparent.end(), [&](const DrawItem& a, const DrawItem& b) {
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
    DrawItem item = StreamItem(m_blobMaterial.get(), nullptr, first, static_cast<int>(frame.indices.size()) - first);
    item.depthWrite = false;
    pass.items.push_back(item);
}

void FrameBuilder::AppendSprites(RenderWorld& world, FrameData& frame, CameraPass& pass)
{
    m_sort.clear();
    const auto& sprites = world.Sprites();
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i)
    {
        SpriteRenderer* s = sprites[static_cast<size_t>(i)];
        if (!(m_cullingMask & (1u << s->GetSceneObject().GetLayer())))
            continue;
        const Vector3 p = s->GetTransform().Position();
        // Sorting order nudges sprites at about the same depth, as a painter would stack them.
        m_sort.push_back({glm::dot(p - m_camPosition, m_camForward) - 0.001f * s->SortingOrder(), i});
    }
    if (m_sort.empty())
        return;
    std::sort(m_sort.begin(), m_sort.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    const Material* runMaterial = nullptr;
    const Texture* runTexture = nullptr;
    int runFirst = static_cast<int>(frame.indices.size());
    auto flush = [&] {
        const int count = static_cast<int>(frame.indices.size()) - runFirst;
        if (count > 0)
        {
            DrawItem item = StreamItem(runMaterial, runTexture, runFirst, count);
            item.depthWrite = false;
            pass.items.push_back(item);
        }
        runFirst = static_cast<int>(frame.indices.size());
    };
    for (const SortEntry& e : m_sort)
    {
        SpriteRenderer& s = *sprites[static_cast<size_t>(e.index)];
        const Material* mat = s.GetMaterial() ? s.GetMaterial().get() : m_spriteMaterial.get();
        const Sprite* sprite = s.GetSprite().get();
        const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : Texture::White().get();
        if (mat != runMaterial || tex != runTexture)
        {
            flush();
            runMaterial = mat;
            runTexture = tex;
        }
        const Vector2 size = s.Size();
        const Vector2 pivot = sprite ? sprite->pivot : Vector2(0.5f);
        const Matrix4 w = s.GetTransform().LocalToWorldMatrix();
        const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
        const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
        const Vector3 q[4] = {Vector3(w * Vector4(x0, y0, 0, 1)), Vector3(w * Vector4(x1, y0, 0, 1)),
                              Vector3(w * Vector4(x1, y1, 0, 1)), Vector3(w * Vector4(x0, y1, 0, 1))};
        Vector4 uv = sprite ? sprite->UVRect() : Vector4(0, 0, 1, 1);
        if (s.FlipX())
            std::swap(uv.x, uv.z);
        if (s.FlipY())
            std::swap(uv.y, uv.w);
        PushQuad(frame, q, uv, Color32::From(s.GetColor()), Vector3(0.0f));
    }
    flush();
}

void FrameBuilder::AppendParticles(RenderWorld& world, FrameData& frame, CameraPass& pass)
{
    const Material* runMaterial = nullptr;
    int runFirst = static_cast<int>(frame.indices.size());
    auto flush = [&] {
        const int count = static_cast<int>(frame.indices.size()) - runFirst;
        if (count > 0)
        {
            DrawItem item = StreamItem(runMaterial, nullptr, runFirst, count);
            item.depthWrite = false;
            pass.items.push_back(item);
        }
        runFirst = static_cast<int>(frame.indices.size());
    };
    // Systems sharing a material are drawn in one call; sorting by material keeps runs long.
    m_sort.clear();
    const auto& systems = world.Particles();
    for (int i = 0; i < static_cast<int>(systems.size()); ++i)
    {
        ParticleSystem* ps = systems[static_cast<size_t>(i)];
        if (ps->ParticleCount() == 0 || !(m_cullingMask & (1u << ps->GetSceneObject().GetLayer())))
            continue;
        const Material* m = ps->GetMaterial() ? ps->GetMaterial().get() : m_particleMaterial.get();
        m_sort.push_back({static_cast<float>(m->Id()), i});
    }
    std::sort(m_sort.begin(), m_sort.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.index < b.index);
    });
    for (const SortEntry& e : m_sort)
    {
        ParticleSystem& ps = *systems[static_cast<size_t>(e.index)];
        if (!ParticlesVisible(ps))
            continue;
        const Material* mat = ps.GetMaterial() ? ps.GetMaterial().get() : m_particleMaterial.get();
        if (mat != runMaterial)
        {
            flush();
            runMaterial = mat;
        }
        const ParticleSettings& s = ps.Settings();
        const bool builtIn = mat == m_particleMaterial.get();
        const Vector4 uv = !builtIn ? Vector4(0, 0, 1, 1)
                           : s.squares ? Vector4(kWhiteU - 0.1f, 0.4f, kWhiteU + 0.1f, 0.6f)
                                       : Vector4(kSoftU0, 0.0f, kSoftU1, 1.0f);
        const Matrix4 toWorld = ps.SimulationToWorld();
        const bool identity = s.worldSpace;
        const auto& particles = ps.Particles();
        for (int i = 0; i < ps.ParticleCount(); ++i)
        {
            const ParticleSystem::Particle& p = particles[static_cast<size_t>(i)];
            const float t = Mathf::Clamp01(p.age / p.lifetime);
            const float half = 0.5f * p.size * (1.0f + (s.sizeEnd - 1.0f) * t);
            const Color c{p.color.r * (1.0f + (s.colorEnd.r - 1.0f) * t), p.color.g * (1.0f + (s.colorEnd.g - 1.0f) * t),
                          p.color.b * (1.0f + (s.colorEnd.b - 1.0f) * t), p.color.a * (1.0f + (s.colorEnd.a - 1.0f) * t)};
            const Vector3 centre = identity ? p.position : Vector3(toWorld * Vector4(p.position, 1.0f));
            Vector3 right = m_camRight * half;
            Vector3 up = m_camUp * half;
            if (p.rotation != 0.0f && s.squares)
            {
                const float a = p.rotation * Mathf::Deg2Rad;
                const float ca = std::cos(a), sa = std::sin(a);
                const Vector3 r2 = right * ca + up * sa;
                up = up * ca - right * sa;
                right = r2;
            }
            const Vector3 q[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
            PushQuad(frame, q, uv, Color32::From(c), Vector3(0.0f));
        }
    }
    flush();
}

bool FrameBuilder::ParticlesVisible(const ParticleSystem& ps) const
{
    // The box of the live particles: world-space particles stay where they were born, so the emitter's
    // own place says little about where they are.
    const auto& particles = ps.Particles();
    Vector3 lo = particles[0].position;
    Vector3 hi = lo;
    float size = 0.0f;
    for (int i = 0; i < ps.ParticleCount(); ++i)
    {
        const ParticleSystem::Particle& p = particles[static_cast<size_t>(i)];
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        size = std::max(size, p.size);
    }
    size *= std::max(1.0f, ps.Settings().sizeEnd);
    const Matrix4 toWorld = ps.SimulationToWorld();
    const Vector3 centre(toWorld * Vector4((lo + hi) * 0.5f, 1.0f));
    const float radius = (0.5f * glm::length(hi - lo) + size) * MaxScale(toWorld);
    for (const Vector4& p : m_planes)
        if (glm::dot(Vector3(p), centre) + p.w < -radius * glm::length(Vector3(p)))
            return false;
    return true;
}

void FrameBuilder::AppendText(TextMesh& text, const Vector3& rightDir, const Vector3& upDir, FrameData& frame)
{
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (!atlas.Available() || text.Text().empty())
        return;
    const std::string& str = text.Text();
    const float lineH = atlas.LineHeight();
    const Vector3 scale = text.GetTransform().LossyScale();
    const float unit = text.CharacterSize() / lineH;
    const Vector3 right = rightDir * (unit * scale.x);
    const Vector3 up = upDir * (unit * scale.y);
    const Vector3 origin = text.GetTransform().Position();

    int lines = 1;
    for (char ch : str)
        lines += ch == '\n' ? 1 : 0;
    const float blockH = atlas.Ascender() + atlas.Descender() + static_cast<float>(lines - 1) * lineH;
    const int a = static_cast<int>(text.Anchor());
    const int row = a / 3;  // 0 upper, 1 middle, 2 lower
    const int col = a % 3;  // 0 left, 1 centre, 2 right
    const float top = row == 0 ? 0.0f : row == 1 ? blockH * 0.5f : blockH;
    const float outline = text.OutlineWidth() * lineH / (2.0f * atlas.Spread());

    auto emit = [&](const Vector2& offset, const Color32& face, const Color32& edge) {
        float baseline = top - atlas.Ascender();
        size_t pos = 0;
        while (pos <= str.size())
        {
            const size_t end = std::min(str.find('\n', pos), str.size());
            const std::string_view line(str.data() + pos, end - pos);
            const float width = atlas.LineWidth(line, atlas.BasePixelSize());
            float pen = col == 0 ? 0.0f : col == 1 ? -width * 0.5f : -width;
            for (size_t i = 0; i < line.size();)
            {
                const char32_t cp = GlyphAtlas::NextCodepoint(line, i);
                const GlyphInfo& g = atlas.Glyph(cp);
                if (g.size.x > 0.0f)
                {
                    const float x0 = pen + g.offset.x + offset.x;
                    const float y1 = baseline + g.offset.y + offset.y;
                    const float x1 = x0 + g.size.x;
                    const float y0 = y1 - g.size.y;
                    const Vector3 q[4] = {origin + right * x0 + up * y0, origin + right * x1 + up * y0,
                                          origin + right * x1 + up * y1, origin + right * x0 + up * y1};
                    PushQuad(frame, q, g.uv, face, {outline, 0.0f, 0.0f}, edge);
                }
                pen += g.advance;
            }
            baseline -= lineH;
            pos = end + 1;
        }
    };
    const Color32 face = Color32::From(text.GetColor());
    Color32 edge = Color32::From(text.OutlineColor());
    if (text.OutlineWidth() <= 0.0f)
        edge = {face.r, face.g, face.b, 0};
    if (text.ShadowColor().a > 0.0f)
    {
        const Color32 sc = Color32::From(text.ShadowColor());
        const float off = text.ShadowOffset() * lineH;
        emit({off, -off}, sc, text.OutlineWidth() > 0.0f ? sc : Color32{sc.r, sc.g, sc.b, 0});
    }
    emit({0.0f, 0.0f}, face, edge);
}

void FrameBuilder::AppendTexts(RenderWorld& world, FrameData& frame, CameraPass& pass)
{
    const auto& texts = world.Texts();
    if (texts.empty())
        return;
    const Texture* atlas = GlyphAtlas::Shared().GetTexture().get();
    for (int onTop = 0; onTop < 2; ++onTop)
    {
        const int first = static_cast<int>(frame.indices.size());
        for (TextMesh* t : texts)
        {
            if (t->AlwaysOnTop() != (onTop == 1) || !(m_cullingMask & (1u << t->GetSceneObject().GetLayer())))
                continue;
            if (t->FacesCamera())
                AppendText(*t, m_camRight, m_camUp, frame);
            else
            {
                const Quaternion q = t->GetTransform().Rotation();
                AppendText(*t, Right(q), Up(q), frame);
            }
        }
        const int count = static_cast<int>(frame.indices.size()) - first;
        if (count == 0)
            continue;
        DrawItem item = StreamItem(m_textMaterial.get(), atlas, first, count);
        item.shader = DrawShader::Text;
        item.depthWrite = false;
        item.depthTest = onTop == 0;
        item.fog = false;
        pass.items.push_back(item);
    }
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
            for (const MeshRenderer* r : b.renderers)
                shadows = shadows || r->CastsBlobShadow();
        }
    }
    int particles = 0;
    for (const ParticleSystem* p : world.Particles())
        particles += p->ParticleCount();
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
