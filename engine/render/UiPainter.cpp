/*
 * Turns the draw lists of the UI canvases into vertices, indices and draw items of a frame. Paint
 * walks the canvases in order; an image or text item appends its quads, and the index range it
 * added goes to Commit, which extends the previous draw where it can. Screen canvases fill the
 * frame's UI list, world canvases the camera passes that see their layer, so the passes must be
 * set up before Paint runs. Positions have y pointing up, while texture v grows downward.
 */
#include "engine/render/UiPainter.h"

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
// The code travels in the y of each vertex's info; 0 means no effect, and callers then also zero
// the factor.
float EffectModeCode(UIEffectMode m)
{
    switch (m)
    {
        case UIEffectMode::Grayscale:
            return 1.0f;
        case UIEffectMode::Sepia:
            return 2.0f;
        case UIEffectMode::Negative:
            return 3.0f;
        default:
            return 0.0f;
    }
}

// The eight directions an outline copies a graphic into.
constexpr float kOutlineDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
}  // namespace

// With a null world matrix the corners are stored as given; otherwise they are transformed here,
// so canvases with different transforms can share one draw.
void UiPainter::Quad(FrameData& frame, const Matrix4* world, float x0, float y0, float x1, float y1,
                     const Vector4& uv, const Color& color, const Vector3& info, const Color32& extra)
{
    auto at = [&](float x, float y)
    { return world ? Vector3(*world * Vector4(x, y, 0.0f, 1.0f)) : Vector3(x, y, 0.0f); };
    const std::uint32_t base = static_cast<std::uint32_t>(frame.vertices.size());
    const Color32 c = Color32::From(color);
    // uv holds (u0, v0, u1, v1) with v0 at the top, so the bottom corners take uv.w and the top
    // ones uv.y.
    frame.vertices.push_back({at(x0, y0), info, c, {uv.x, uv.w}, extra});
    frame.vertices.push_back({at(x1, y0), info, c, {uv.z, uv.w}, extra});
    frame.vertices.push_back({at(x1, y1), info, c, {uv.z, uv.y}, extra});
    frame.vertices.push_back({at(x0, y1), info, c, {uv.x, uv.y}, extra});
    frame.indices.insert(frame.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiPainter::Commit(std::vector<DrawItem>& list, const Texture* texture, DrawShader shader,
                       const Material* material, bool clipped, const Rect& clip, bool world, int firstIndex,
                       int indexEnd)
{
    if (indexEnd <= firstIndex)
        return;
    const Rect scissor = clipped && !world ? clip : Rect{0, 0, 0, 0};
    if (!list.empty())
    {
        DrawItem& last = list.back();
        // Extending needs matching state and an unbroken index range: a draw of indices 0 to 5
        // followed by 6 to 11 becomes one of 12. A gap, left by an item this list did not take,
        // starts a new draw.
        if (!last.instanced && last.texture == texture && last.shader == shader && last.scissor == scissor &&
            last.first + last.count == firstIndex && last.material == material)
        {
            last.count = indexEnd - last.first;
            return;
        }
    }
    DrawItem d;
    d.material = material;
    d.texture = texture;
    d.shader = shader;
    d.first = firstIndex;
    d.count = indexEnd - firstIndex;
    d.blend = BlendMode::Alpha;
    d.depthTest = world;
    d.depthWrite = false;
    d.fog = false;
    d.scissor = scissor;
    list.push_back(d);
}

void UiPainter::AppendImage(const UIDrawItem& item, const Matrix4* world, FrameData& frame)
{
    const Rect& r = item.rect;
    const float fill = Mathf::Clamp01(item.fill);
    if (fill <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return;
    Vector4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (item.sprite && item.sprite->texture)
    {
        // Sprite rectangles count v up from the bottom row; textures are stored top row first.
        const Rect& s = item.sprite->uv;
        // A sprite at y = 0.75 with height 0.25 gives v from 0 to 0.25, the top quarter of the
        // texture.
        uv = {s.x, 1.0f - (s.y + s.height), s.x + s.width, 1.0f - s.y};
    }
    float x0 = r.x;
    float x1 = r.x + r.width;
    if (fill < 1.0f)
    {
        // The rectangle and its u range are cut by the same share, so the picture is uncovered,
        // not squeezed: 200 units wide at 0.25 fill keeps 50 units and a quarter of the u range.
        if (item.fillFromRight)
        {
            x0 = x1 - r.width * fill;
            uv.x = uv.z - (uv.z - uv.x) * fill;
        }
        else
        {
            x1 = x0 + r.width * fill;
            uv.z = uv.x + (uv.z - uv.x) * fill;
        }
    }
    const float mode = EffectModeCode(item.effectMode);
    const float factor = mode > 0.0f ? item.effectFactor : 0.0f;
    // Effects go in first so that the image, appended last, covers them. A 1 in the x of info
    // marks an effect copy, 0 the image itself.
    for (int e = 0; e < item.effectCount; ++e)
    {
        const UIDrawEffect& fx = item.effects[e];
        const Vector3 info(1.0f, mode, factor);
        if (fx.outline)
            for (const auto& d : kOutlineDirs)
            {
                const float dx = d[0] * fx.distance.x, dy = d[1] * fx.distance.y;
                Quad(frame, world, x0 + dx, r.y + dy, x1 + dx, r.y + r.height + dy, uv, fx.color, info, {});
            }
        else
            Quad(frame, world, x0 + fx.distance.x, r.y + fx.distance.y, x1 + fx.distance.x,
                 r.y + r.height + fx.distance.y, uv, fx.color, info, {});
    }
    Quad(frame, world, x0, r.y, x1, r.y + r.height, uv, item.color, {0.0f, mode, factor}, {});
}

// The lines are views into text, so out is valid only while that text is unchanged. A width of
// zero or less leaves only the breaks at newlines.
void UiPainter::WrapLines(std::string_view text, float fontPixels, float width,
                          std::vector<std::string_view>& out)
{
    out.clear();
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    size_t start = 0;
    // The <= lets a trailing newline add an empty last line, and gives an empty text one line.
    while (start <= text.size())
    {
        const size_t nl = std::min(text.find('\n', start), text.size());
        std::string_view para = text.substr(start, nl - start);
        // Break at the last space that keeps the line inside the rect; a single long word overflows.
        while (width > 0.0f && atlas.LineWidth(para, fontPixels) > width + 0.5f)
        {
            size_t cut = std::string_view::npos;
            for (size_t i = para.find(' '); i != std::string_view::npos; i = para.find(' ', i + 1))
            {
                if (atlas.LineWidth(para.substr(0, i), fontPixels) > width + 0.5f)
                    break;
                cut = i;
            }
            // A cut at 0 would push an empty line for a leading space, so the rest is left on one
            // line.
            if (cut == std::string_view::npos || cut == 0)
                break;
            out.push_back(para.substr(0, cut));
            para = para.substr(cut + 1);
        }
        out.push_back(para);
        start = nl + 1;
    }
}

void UiPainter::AppendText(const UIDrawItem& item, const Matrix4* world, FrameData& frame)
{
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const Text& text = *item.text;
    if (!atlas.Available() || text.GetText().empty() || item.fontPixels <= 0.0f)
        return;
    const float scale = item.fontPixels / atlas.BasePixelSize();
    const Rect& r = item.rect;
    WrapLines(text.GetText(), item.fontPixels, r.width, m_lines);
    const float lineH = atlas.LineHeight() * scale * text.LineSpacing();
    const float asc = atlas.Ascender() * scale;
    const float desc = atlas.Descender() * scale;
    // WrapLines gives at least one line, so size() - 1 cannot wrap around. The descender is added,
    // so it counts as a positive depth below the baseline.
    const float blockH = asc + desc + lineH * static_cast<float>(m_lines.size() - 1);
    // Relies on the enum running in rows of three from the top left: 5 gives row 1 and column 2,
    // the middle right.
    const int a = static_cast<int>(text.Alignment());
    const int row = a / 3;
    const int col = a % 3;
    // For a rectangle of height 100 at y = 0 and a block of 40, the middle row puts the top at 70,
    // and the block spans 70 down to 30.
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockH) * 0.5f : r.y + blockH;
    const float mode = EffectModeCode(item.effectMode);
    const float factor = mode > 0.0f ? item.effectFactor : 0.0f;

    // Outlines come from the distance field itself; shadows are a shifted copy (with the outline's reach).
    float outlinePx = 0.0f;
    Color outlineColor = Color::Clear();
    // With several outlines the last one sets the colour and the width, which is the larger of its
    // two distances.
    for (int e = 0; e < item.effectCount; ++e)
        if (item.effects[e].outline)
        {
            outlinePx =
                std::max(std::fabs(item.effects[e].distance.x), std::fabs(item.effects[e].distance.y));
            outlineColor = item.effects[e].color;
        }
    // Converts the width to atlas pixels, then to a share of the field's whole range: 2 pixels at
    // scale 0.5 with a spread of 8 give 4 / 16 = 0.25.
    const float outlineField = std::min(outlinePx / scale / (2.0f * atlas.Spread()), 0.45f);

    auto emit = [&](float ox, float oy, const Color& face, const Color& edge, float field)
    {
        float baseline = top - asc;
        const Color32 edge32 = Color32::From(edge);
        for (std::string_view line : m_lines)
        {
            const float w = atlas.LineWidth(line, item.fontPixels);
            float pen = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
            // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
            for (size_t i = 0; i < line.size();)
            {
                const GlyphInfo& g = atlas.Glyph(GlyphAtlas::NextCodepoint(line, i));
                if (g.size.x > 0.0f)
                {
                    const float x0 = pen + g.offset.x * scale + ox;
                    const float y1 = baseline + g.offset.y * scale + oy;
                    Quad(frame, world, x0, y1 - g.size.y * scale, x0 + g.size.x * scale, y1, g.uv, face,
                         {field, mode, factor}, edge32);
                }
                pen += g.advance * scale;
            }
            baseline -= lineH;
        }
    };
    for (int e = 0; e < item.effectCount; ++e)
    {
        const UIDrawEffect& fx = item.effects[e];
        if (fx.outline)
            continue;
        // The edge takes the shadow's colour so that the shadow widens with the outline; without
        // an outline its alpha is zero.
        Color edge = fx.color;
        if (outlinePx <= 0.0f)
            edge.a = 0.0f;
        emit(fx.distance.x, fx.distance.y, fx.color, edge, outlineField);
    }
    // Emitted after the shadows so that the face lies over them.
    emit(0.0f, 0.0f, item.color,
         outlinePx > 0.0f ? outlineColor : Color{item.color.r, item.color.g, item.color.b, 0.0f},
         outlineField);
}

void UiPainter::Paint(Scene& scene, FrameData& frame, const Material* spriteMaterial,
                      const Material* textMaterial)
{
    UISystem* ui = scene.FindSystem<UISystem>();
    if (!ui)
        return;
    const Texture* glyphs = GlyphAtlas::Shared().GetTexture().get();
    for (Canvas* canvas : ui->Canvases())
    {
        const std::vector<UIDrawItem>& items = canvas->BuildDrawList();
        if (items.empty())
            continue;
        const bool worldSpace = !canvas->IsScreenSpace();
        Matrix4 world(1.0f);
        if (worldSpace)
            world = canvas->GetTransform().LocalToWorldMatrix();
        const Matrix4* wp = worldSpace ? &world : nullptr;
        const int layer = canvas->GetSceneObject().GetLayer();
        for (const UIDrawItem& item : items)
        {
            const int first = static_cast<int>(frame.indices.size());
            const Texture* tex = nullptr;
            DrawShader shader = DrawShader::Material;
            const Material* mat = spriteMaterial;
            if (item.image)
            {
                AppendImage(item, wp, frame);
                tex =
                    item.sprite && item.sprite->texture ? item.sprite->texture.get() : Texture::White().get();
            }
            else if (item.text)
            {
                AppendText(item, wp, frame);
                tex = glyphs;
                shader = DrawShader::Text;
                mat = textMaterial;
            }
            const int end = static_cast<int>(frame.indices.size());
            if (!worldSpace)
            {
                Commit(frame.ui, tex, shader, mat, item.clipped, item.clip, false, first, end);
                continue;
            }
            // The vertices are already in world space, so the passes share one index range and
            // each gets only its own draw item. Layer 3 is tested against mask value 8.
            for (int p = 0; p < frame.passCount; ++p)
                if (frame.passes[static_cast<size_t>(p)].cullingMask & (1u << layer))
                    Commit(frame.passes[static_cast<size_t>(p)].items, tex, shader, mat, false, {}, true,
                           first, end);
        }
    }
}

}  // namespace Snow
