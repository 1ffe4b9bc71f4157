/*
 * Turns a tree of UI objects into a back-to-front draw list and a matching list of hit rectangles.
 * BuildDrawList and Raycast both go through Rebuild, which clears the two lists, brings scale and
 * rect in line with the screen, then walks the tree depth first, laying out a rect before its
 * children. Alpha, clip and raycast blocking travel down the walk by value, so siblings do not
 * affect each other. The walk stops at an enabled nested canvas, which registers with UISystem and
 * builds lists of its own.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GrayscaleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayers.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

namespace
{
// Rects that do not meet give a size of 0, not a negative one: for x spans 0..10 and 20..30, x0 is
// 20, x1 is 10 and the width clamps to 0.
Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A sprite drawn with its aspect kept: the largest part of the rect with the sprite's aspect, placed so
// that the pivot keeps its relative spot.
Rect FitAspect(const Rect& r, const Vector2& spriteSize, const Vector2& pivot)
{
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    const float rectAspect = r.width / r.height;
    Rect out = r;
    // A 200x100 sprite in a 100x100 rect has aspect 2 against 1: the width stays 100, the height
    // becomes 50, and the 50 left over is shared out by the pivot, so pivot.y 0.5 raises y by 25.
    if (spriteAspect > rectAspect)
    {
        out.height = r.width / spriteAspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    }
    else
    {
        out.width = r.height * spriteAspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    }
    return out;
}
}  // namespace

void Canvas::OnCreate()
{
    // Every canvas needs someone turning the pointer into events.
    GetSceneObject().GetScene().GetSystem<EventSystem>();
    // UpdateScreenRect places the canvas through its RectTransform, so one is added before the
    // first call.
    if (!GetSceneObject().GetComponent<RectTransform>())
        GetSceneObject().AddComponent<RectTransform>();
    UpdateScreenRect();
}

void Canvas::OnEnable()
{
    GetSceneObject().GetScene().GetSystem<UISystem>().Register(this);
}

void Canvas::OnDisable()
{
    if (UISystem* ui = GetSceneObject().GetScene().FindSystem<UISystem>())
        ui->Unregister(this);
}

void Canvas::OnDestroy()
{
    OnDisable();
}

void Canvas::SetSortingOrder(int order)
{
    if (order == m_sortingOrder)
        return;
    m_sortingOrder = order;
    if (UISystem* ui = GetSceneObject().GetScene().FindSystem<UISystem>())
        ui->MarkOrderDirty();
}

Rect Canvas::PixelRect() const
{
    return {0.0f, 0.0f, float(Screen::Width()), float(Screen::Height())};
}

RectTransform& Canvas::GetRectTransform()
{
    return RectTransform::Of(GetSceneObject());
}

bool Canvas::IsRootCanvas() const
{
    // The search starts at the parent because one started here would find this canvas itself.
    const Transform* parent = GetTransform().GetParent();
    return !parent || !parent->GetSceneObject().GetComponentInParent<Canvas>();
}

void Canvas::UpdateScreenRect()
{
    if (!IsRootCanvas())
    {
        // GetParent cannot be null here, since IsRootCanvas is true without a parent. The outer
        // render mode replaces whatever was set on the nested canvas.
        const Canvas* outer = GetTransform().GetParent()->GetSceneObject().GetComponentInParent<Canvas>();
        m_scaleFactor = outer->ScaleFactor();
        m_renderMode = outer->GetRenderMode();
        return;
    }
    if (!IsScreenSpace())
    {
        m_scaleFactor = 1.0f;
        return;
    }
    // At least one pixel per axis, so that a zero-sized screen does not lead to an empty rect.
    const Vector2 screen(float(std::max(1, Screen::Width())), float(std::max(1, Screen::Height())));
    const CanvasScaler* scaler = GetSceneObject().GetComponent<CanvasScaler>();
    const float s = scaler ? scaler->ComputeScaleFactor(screen) : 1.0f;
    m_scaleFactor = s;

    Transform& t = GetTransform();
    const Vector3 scale(s, s, 1.0f);
    if (t.LocalScale() != scale)
        t.SetLocalScale(scale);

    RectTransform& rt = GetRectTransform();
    // With a 1080x1920 reference, match 0 and a 2160x3840 screen, s is 2: the rect is 1080x1920
    // units, centred on pixel (1080, 1920).
    const Vector2 size = screen / s;
    const Vector2 centre = screen * 0.5f;
    // Set only what differs: the setters move the Transform, and an unchanged canvas should stay quiet.
    if (rt.AnchorMin() != Vector2(0.0f) || rt.AnchorMax() != Vector2(0.0f))
        rt.SetAnchors(Vector2(0.0f), Vector2(0.0f));
    if (rt.Pivot() != Vector2(0.5f))
        rt.SetPivot(Vector2(0.5f));
    if (rt.SizeDelta() != size)
        rt.SetSizeDelta(size);
    if (rt.AnchoredPosition() != centre)
        rt.SetAnchoredPosition(centre);
}

const std::vector<UIDrawItem>& Canvas::BuildDrawList()
{
    Rebuild();
    return m_drawItems;
}

void Canvas::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& out)
{
    if (!IsScreenSpace() || !IsActiveAndEnabled())
        return;
    // Rebuilding first makes the hits follow the current layout. Entries are stored in draw order,
    // so reading them from the end yields the front-most first.
    Rebuild();
    for (size_t i = m_hitEntries.size(); i-- > 0;)
    {
        const HitEntry& e = m_hitEntries[i];
        if (!e.rect.Contains(screenPoint))
            continue;
        if (e.clipped && !e.clip.Contains(screenPoint))
            continue;
        RaycastResult r;
        r.gameObject = &e.graphic->GetSceneObject();
        r.graphic = e.graphic;
        r.canvas = this;
        // The index in this canvas's hit list: a larger depth is nearer the front.
        r.depth = static_cast<int>(i);
        r.sortingOrder = m_sortingOrder;
        r.screenPosition = screenPoint;
        out.push_back(r);
    }
}

void Canvas::Rebuild()
{
    m_drawItems.clear();
    m_hitEntries.clear();
    if (!IsActiveAndEnabled())
        return;
    // Must come before the walk: DrawRect and AddDrawItem branch on the render mode and read
    // scales that this call may change.
    UpdateScreenRect();
    Rect parentStorage;
    const Rect* parentLocal = GetRectTransform().ParentLocalRect(parentStorage);
    Walk(GetTransform(), WalkState{}, UILayers::Hide(), parentLocal);
}

Rect Canvas::DrawRect(const RectTransform& rect, const Rect& local)
{
    if (IsScreenSpace())
        return rect.BoundsOf(local);
    // World-space canvases hand out rects in the canvas object's own units.
    Vector3 c[4];
    // The result is the axis-aligned box around the four corners, so a 1x1 rect turned 45 degrees
    // in the canvas plane becomes a box about 1.41 wide and high.
    rect.CornersOf(local, c);
    const Transform& t = GetTransform();
    Vector3 lo = t.InverseTransformPoint(c[0]);
    Vector3 hi = lo;
    for (int i = 1; i < 4; ++i)
    {
        const Vector3 p = t.InverseTransformPoint(c[i]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Canvas::Walk(Transform& node, WalkState state, int hideLayer, const Rect* parentLocal)
{
    SceneObject& obj = node.GetSceneObject();
    if (!obj.ActiveInHierarchy() || obj.IsDestroyRequested() || obj.GetLayer() == hideLayer)
        return;

    RectTransform* rect = obj.GetComponent<RectTransform>();
    Graphic* graphic = nullptr;
    bool masks = false;
    if (rect)
    {
        // The node test below keeps the walk from stopping at its own root. A disabled nested
        // canvas does not stop it, so that subtree lands in this canvas's lists.
        const RectTransform::Parts& parts = rect->GetParts();
        // A nested canvas draws its own subtree.
        if (&node != &GetTransform() && parts.canvas && parts.canvas->IsActiveAndEnabled())
            return;
        if (parts.group && parts.group->IsActiveAndEnabled())
        {
            // Two nested groups at 0.5 give 0.25. Once a group stops blocking raycasts, a deeper
            // group cannot turn them back on.
            state.alpha *= parts.group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && parts.group->BlocksRaycasts();
        }
        if (parts.graphic && parts.graphic->IsActiveAndEnabled())
            graphic = parts.graphic;
        masks = parts.mask && parts.mask->IsActiveAndEnabled();
    }

    Rect local;
    if (rect)
    {
        rect->SyncLayoutIn(parentLocal);
        local = rect->LocalRectIn(parentLocal);
        if (graphic || masks)
        {
            const Rect drawRect = DrawRect(*rect, local);
            if (graphic)
            {
                AddDrawItem(*graphic, *rect, drawRect, state);
                // The hit entry does not depend on AddDrawItem having added anything, so a graphic
                // with alpha 0 still catches the pointer.
                if (graphic->RaycastTarget() && state.blocksRaycasts)
                    m_hitEntries.push_back({graphic, drawRect, state.clip, state.clipped});
            }
            if (masks)
            {
                // Changed only after this object's own graphic and hit entry are stored, so a mask
                // cuts its descendants and not itself. Nested masks narrow the clip to their
                // overlap.
                state.clip = state.clipped ? Intersect(state.clip, drawRect) : drawRect;
                state.clipped = true;
            }
        }
    }

    // An object without a RectTransform passes null, so its children are not laid out against a
    // rect further up.
    const Rect* childParent = rect ? &local : nullptr;
    for (Transform* child : node.Children()) Walk(*child, state, hideLayer, childParent);
}

void Canvas::AddDrawItem(Graphic& graphic, RectTransform& rect, const Rect& drawRect, const WalkState& state)
{
    Color color = graphic.GetColor();
    color.a *= state.alpha;
    // Returning here drops the graphic's shadows and outlines as well.
    if (color.a <= 0.0f)
        return;

    UIDrawItem item;
    item.graphic = &graphic;
    item.rect = drawRect;
    item.color = color;
    item.clipped = state.clipped;
    item.clip = state.clip;

    const Vector3 scale = graphic.GetTransform().LossyScale();
    // World units are pixels on a screen-space canvas, so the world scale converts UI units to
    // pixels: font size 30 at scale 2 gives 60. The absolute value keeps a mirrored object from
    // getting a negative size.
    const float unitToPixelsX = IsScreenSpace() ? std::fabs(scale.x) : 1.0f;
    const float unitToPixelsY = IsScreenSpace() ? std::fabs(scale.y) : 1.0f;

    if (graphic.Kind() == GraphicKind::Image)
    {
        const auto& image = static_cast<const Image&>(graphic);
        item.image = &image;
        item.sprite = image.GetSprite().get();
        if (image.GetType() == Image::Type::Filled)
        {
            item.fill = image.FillAmount();
            item.fillFromRight = image.GetFillOrigin() == Image::FillOrigin::Right;
        }
        // Only the drawn rect shrinks; the hit entry keeps the full one.
        if (item.sprite && image.PreserveAspect())
            item.rect = FitAspect(drawRect, item.sprite->Size(), rect.Pivot());
    }
    else
    {
        // The cast relies on each graphic that is not an Image being a Text; a new kind needs its
        // own branch.
        const auto& text = static_cast<const Text&>(graphic);
        item.text = &text;
        item.fontPixels = float(text.FontSize()) * unitToPixelsY;
    }

    const RectTransform::Parts& parts = rect.GetParts();
    if (item.image && parts.effect && parts.effect->IsActiveAndEnabled())
    {
        item.effectMode = parts.effect->Mode();
        item.effectFactor = parts.effect->Factor();
    }
    for (int i = 0; i < parts.shadowCount; ++i)
    {
        const Shadow* shadow = parts.shadows[i];
        if (!shadow->IsActiveAndEnabled())
            continue;
        // Disabled shadows are skipped before effectCount grows, so the used effects stay packed
        // at the front.
        UIDrawEffect& e = item.effects[item.effectCount++];
        e.outline = shadow->IsOutline();
        e.color = shadow->EffectColor();
        // Shadow alpha 0.5 under a group at 0.5 with graphic alpha 0.8 gives 0.2, or 0.25 when the
        // graphic's alpha is not used.
        e.color.a *= state.alpha * (shadow->UseGraphicAlpha() ? graphic.GetColor().a : 1.0f);
        e.distance = shadow->EffectDistance() * Vector2(unitToPixelsX, unitToPixelsY);
    }
    m_drawItems.push_back(item);
}

}  // namespace Snow
