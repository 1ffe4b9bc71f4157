/*
 * Streams the sprites, particles and world texts of one camera pass as quads into the shared frame
 * buffers and adds draw items for them to the pass. Each appender remembers where the index array
 * stood, pushes its quads, and turns the growth into an item, so nothing else may write indices in
 * between. The camera axes, position, layer mask and view planes are members that BuildPass must
 * set first. BuildPass calls the appenders as sprites, particles, texts, and the items keep that
 * order. Sprites and particles both clear and refill m_sort as scratch.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/core/Trig.h"
#include "engine/render/FrameStream.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

// The streamed parts of a camera pass: sprites, particles and world texts.
namespace Snow
{

using namespace FrameStream;

// Sprites are sorted far to near, then neighbours with the same material and texture are merged
// into one draw item. Depth order wins over merging: textures A, A, B, A give three items, not
// two. Only the layer mask filters here; sprites are not tested against the view planes.
void FrameBuilder::AppendSprites(RenderWorld& world, FrameData& frame, CameraPass& pass)
{
    m_sort.clear();
    const auto& sprites = world.Sprites();
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i)
    {
        SpriteRenderer* s = sprites[static_cast<size_t>(i)];
        if (!(m_cullingMask & (1u << s->GetSceneObject().GetLayer())))
            continue;
        // The depth is the distance along the camera's forward axis. A sorting order of 10 takes
        // 0.01 off it, so the sprite is drawn after one at equal depth, and even after one up to
        // 0.01 nearer.
        const Vector3 p = s->GetTransform().Position();
        // Sorting order nudges sprites at about the same depth, as a painter would stack them.
        m_sort.push_back({glm::dot(p - m_camPosition, m_camForward) - 0.001f * s->SortingOrder(), i});
    }
    if (m_sort.empty())
        return;
    // std::sort is not stable, so the index settles equal depths and keeps overlapping sprites
    // from swapping between frames.
    std::sort(m_sort.begin(), m_sort.end(),
              [](const SortEntry& a, const SortEntry& b)
              { return a.depth != b.depth ? a.depth > b.depth : a.index < b.index; });
    const Material* runMaterial = nullptr;
    const Texture* runTexture = nullptr;
    int runFirst = static_cast<int>(frame.indices.size());
    // Closes the current run. The first call comes before any quad is pushed, so its count is 0
    // and the null runMaterial never reaches StreamItem.
    auto flush = [&]
    {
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
        // The flush must come before the two assignments: it captures them by reference and would
        // otherwise label the finished run with the new material and texture.
        if (mat != runMaterial || tex != runTexture)
        {
            flush();
            runMaterial = mat;
            runTexture = tex;
        }
        const Vector2 size = s.Size();
        const Vector2 pivot = sprite ? sprite->pivot : Vector2(0.5f);
        const Matrix4 w = s.GetTransform().LocalToWorldMatrix();
        // The pivot is a fraction of the size: width 2 with pivot 0.5 spans -1 to 1, with pivot 0
        // it spans 0 to 2.
        const float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
        const float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
        const Vector3 q[4] = {Vector3(w * Vector4(x0, y0, 0, 1)), Vector3(w * Vector4(x1, y0, 0, 1)),
                              Vector3(w * Vector4(x1, y1, 0, 1)), Vector3(w * Vector4(x0, y1, 0, 1))};
        Vector4 uv = sprite ? sprite->UVRect() : Vector4(0, 0, 1, 1);
        // Flipping swaps texture coordinates and leaves the corners alone, so an off-centre pivot
        // stays put and the winding does not change.
        if (s.FlipX())
            std::swap(uv.x, uv.z);
        if (s.FlipY())
            std::swap(uv.y, uv.w);
        PushQuad(frame, q, uv, Color32::From(s.GetColor()), Vector3(0.0f));
    }
    // The last run has no material change after it to close it.
    flush();
}

void FrameBuilder::AppendParticles(RenderWorld& world, FrameData& frame, CameraPass& pass)
{
    const Material* runMaterial = nullptr;
    int runFirst = static_cast<int>(frame.indices.size());
    auto flush = [&]
    {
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
    const auto& counts = world.ParticleCounts();
    for (int i = 0; i < static_cast<int>(systems.size()); ++i)
    {
        // Empty systems must be dropped here, as ParticlesVisible reads the first particle without
        // checking.
        if (counts[static_cast<size_t>(i)] == 0)
            continue;
        ParticleSystem* ps = systems[static_cast<size_t>(i)];
        if (!(m_cullingMask & (1u << ps->GetSceneObject().GetLayer())))
            continue;
        const Material* m = ps->GetMaterial() ? ps->GetMaterial().get() : m_particleMaterial.get();
        // The material id borrows the float depth field. Ids too large for a float to tell apart
        // would only cost longer runs, since the loop below compares material pointers.
        m_sort.push_back({static_cast<float>(m->Id()), i});
    }
    std::sort(m_sort.begin(), m_sort.end(),
              [](const SortEntry& a, const SortEntry& b)
              { return a.depth < b.depth || (a.depth == b.depth && a.index < b.index); });
    for (const SortEntry& e : m_sort)
    {
        ParticleSystem& ps = *systems[static_cast<size_t>(e.index)];
        const Matrix4 toWorld = ps.SimulationToWorld();
        if (!ParticlesVisible(ps, toWorld))
            continue;
        const Material* mat = ps.GetMaterial() ? ps.GetMaterial().get() : m_particleMaterial.get();
        if (mat != runMaterial)
        {
            flush();
            runMaterial = mat;
        }
        const ParticleSettings& s = ps.Settings();
        // Only the built-in material is known to carry the half white, half puff texture, so a
        // system's own material gets the full 0 to 1 range.
        const bool builtIn = mat == m_particleMaterial.get();
        const Vector4 uv = !builtIn    ? Vector4(0, 0, 1, 1)
                           : s.squares ? Vector4(kWhiteU - 0.1f, 0.4f, kWhiteU + 0.1f, 0.6f)
                                       : Vector4(kSoftU0, 0.0f, kSoftU1, 1.0f);
        const bool identity = s.worldSpace;
        const auto& particles = ps.Particles();
        for (int i = 0; i < ps.ParticleCount(); ++i)
        {
            const ParticleSystem::Particle& p = particles[static_cast<size_t>(i)];
            // Size and colour factors run from 1 at birth to their end values. With size 2 and
            // sizeEnd 0.5, halfway through life half is 0.5 * 2 * 0.75 = 0.75.
            const float t = Mathf::Clamp01(p.age / p.lifetime);
            const float half = 0.5f * p.size * (1.0f + (s.sizeEnd - 1.0f) * t);
            const Color c{p.color.r * (1.0f + (s.colorEnd.r - 1.0f) * t),
                          p.color.g * (1.0f + (s.colorEnd.g - 1.0f) * t),
                          p.color.b * (1.0f + (s.colorEnd.b - 1.0f) * t),
                          p.color.a * (1.0f + (s.colorEnd.a - 1.0f) * t)};
            const Vector3 centre = identity ? p.position : Vector3(toWorld * Vector4(p.position, 1.0f));
            Vector3 right = m_camRight * half;
            Vector3 up = m_camUp * half;
            if (p.rotation != 0.0f && s.squares)
            {
                const float a = p.rotation * Mathf::Deg2Rad;
                const float ca = Mathf::Cos(a), sa = Mathf::Sin(a);
                // The new right waits in r2 because up still needs the old one. At 90 degrees
                // right becomes up, and up becomes the old right negated.
                const Vector3 r2 = right * ca + up * sa;
                up = up * ca - right * sa;
                right = r2;
            }
            const Vector3 q[4] = {centre - right - up, centre + right - up, centre + right + up,
                                  centre - right + up};
            PushQuad(frame, q, uv, Color32::From(c), Vector3(0.0f));
        }
    }
    flush();
}

bool FrameBuilder::ParticlesVisible(const ParticleSystem& ps, const Matrix4& toWorld) const
{
    // The box of the live particles: world-space particles stay where they were born, so the emitter's
    // own place says little about where they are.
    const auto& particles = ps.Particles();
    // Starting from a real particle rather than zero keeps the origin out of the box.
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
    // A sizeEnd below 1 must not shrink the margin, because young particles are still at full
    // size.
    size *= std::max(1.0f, ps.Settings().sizeEnd);
    const Vector3 centre(toWorld * Vector4((lo + hi) * 0.5f, 1.0f));
    // A quad's corner lies about 0.71 of its size from its centre, so adding the whole size covers
    // it in any rotation. Two particles 4 apart with size 1 give 2 + 1 = 3 at scale 1.
    const float radius = (0.5f * glm::length(hi - lo) + size) * MaxScale(toWorld);
    return SphereVisible(centre, radius);
}

void FrameBuilder::AppendText(TextMesh& text, const Vector3& rightDir, const Vector3& upDir, FrameData& frame)
{
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (!atlas.Available() || text.Text().empty())
        return;
    const std::string& str = text.Text();
    const float lineH = atlas.LineHeight();
    const Vector3 scale = text.GetTransform().LossyScale();
    // Layout is done in atlas units and scaled at the end: one line height becomes CharacterSize
    // world units, before the transform's scale.
    const float unit = text.CharacterSize() / lineH;
    const Vector3 right = rightDir * (unit * scale.x);
    const Vector3 up = upDir * (unit * scale.y);
    const Vector3 origin = text.GetTransform().Position();

    int lines = 1;
    for (char ch : str) lines += ch == '\n' ? 1 : 0;
    // Only the gaps between lines use the line height. Three lines with ascender 30, descender 10
    // and line height 45 make 130, so a middle anchor puts the top at 65 and the first baseline at
    // 35.
    const float blockH = atlas.Ascender() + atlas.Descender() + static_cast<float>(lines - 1) * lineH;
    // The anchor values must run row by row: 5 gives row 1 and column 2, middle right.
    const int a = static_cast<int>(text.Anchor());
    const int row = a / 3;  // 0 upper, 1 middle, 2 lower
    const int col = a % 3;  // 0 left, 1 centre, 2 right
    const float top = row == 0 ? 0.0f : row == 1 ? blockH * 0.5f : blockH;
    // The atlas holds distances only out to its spread; a wider outline would fill the whole glyph quad.
    const float outline = std::min(text.OutlineWidth() * lineH / (2.0f * atlas.Spread()), 0.45f);

    auto emit = [&](const Vector2& offset, const Color32& face, const Color32& edge)
    {
        float baseline = top - atlas.Ascender();
        size_t pos = 0;
        // The test includes the end so that an empty line after a final newline is still visited.
        // For "a\nb" pos goes 0, 2, 4 and stops.
        while (pos <= str.size())
        {
            const size_t end = std::min(str.find('\n', pos), str.size());
            const std::string_view line(str.data() + pos, end - pos);
            const float width = atlas.LineWidth(line, atlas.BasePixelSize());
            float pen = col == 0 ? 0.0f : col == 1 ? -width * 0.5f : -width;
            // The loop has no step of its own; NextCodepoint moves i past the bytes it reads.
            for (size_t i = 0; i < line.size();)
            {
                const char32_t cp = GlyphAtlas::NextCodepoint(line, i);
                const GlyphInfo& g = atlas.Glyph(cp);
                // A glyph without width, such as a space, pushes no quad but still advances the
                // pen.
                if (g.size.x > 0.0f)
                {
                    const float x0 = pen + g.offset.x + offset.x;
                    const float y1 = baseline + g.offset.y + offset.y;
                    const float x1 = x0 + g.size.x;
                    const float y0 = y1 - g.size.y;
                    const Vector3 q[4] = {origin + right * x0 + up * y0, origin + right * x1 + up * y0,
                                          origin + right * x1 + up * y1, origin + right * x0 + up * y1};
                    // The outline travels with the quad, not the draw item, so texts with
                    // different outlines can share one item.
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
    // The shadow is streamed before the face so that the face is drawn over it. The offset is a
    // fraction of the line height, to the right and down: 0.05 of 40 is 2 atlas units each way.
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
    // Depth-tested texts go first and always-on-top ones second, each round making at most one
    // item, because the depth test is set per item.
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
                // A text that does not face the camera lies in the plane of its own rotation.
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

}  // namespace Snow
