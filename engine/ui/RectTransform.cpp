/*
 * Turns anchors, pivot, anchored position and size delta into a Transform position and a
 * rectangle, and reads direct Transform moves back. Setters share one order: `SyncLayout` takes in
 * any outside move, the field changes, then `Apply` writes the Transform. Sizes are not stored but
 * worked out up the parent chain on request. A parent does not notify its children when it
 * changes; a child catches up at its next sync, which is why the world queries sync the whole
 * chain first.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GrayscaleEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UILayers.h"

#include <algorithm>
#include <cmath>

namespace Snow
{

RectTransform& RectTransform::Of(SceneObject& obj)
{
    if (RectTransform* rt = obj.GetComponent<RectTransform>())
        return *rt;
    return *obj.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(Scene& scene, std::string name, Transform* parent)
{
    SceneObject* obj = scene.CreateObject(std::move(name), parent);
    obj->SetLayer(UILayers::Show());
    return obj->AddComponent<RectTransform>();
}

// Looks at the direct parent only: a plain object in between ends the chain, and the element is
// then laid out as if it had no parent rect.
RectTransform* RectTransform::ParentRect() const
{
    const Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

// The result points into the caller's `storage`, so it must not outlive that variable. Measuring
// the parent recurses through its own parents.
const Rect* RectTransform::ParentLocalRect(Rect& storage)
{
    RectTransform* parent = ParentRect();
    if (!parent)
        return nullptr;
    storage = parent->LocalRect();
    return &storage;
}

// Parent width 200, anchors 0 to 1 and size delta -20 give a width of 180; pivot 0.5 then puts x
// at -90. Without a parent the anchors have no effect.
Rect RectTransform::LocalRectIn(const Rect* parent) const
{
    const Vector2 size =
        parent ? Vector2(parent->width, parent->height) * (m_anchorMax - m_anchorMin) + m_sizeDelta
               : m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::Size()
{
    const Rect r = LocalRect();
    return {r.width, r.height};
}

Rect RectTransform::LocalRect()
{
    Rect storage;
    const Rect* parent = ParentLocalRect(storage);
    // A root canvas takes its size from the screen; bring it up to date before anyone measures it.
    if (!parent)
        if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>())
            canvas->UpdateScreenRect();
    return LocalRectIn(parent);
}

// The pivot picks the point between the anchors: with anchors 0 to 1, pivot 0.25 and a parent
// spanning -100 to 100, the reference x is -50.
Vector2 RectTransform::AnchorReferenceIn(const Rect* parent) const
{
    if (!parent)
        return {0.0f, 0.0f};
    const Vector2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return Vector2(parent->x, parent->y) + Vector2(parent->width, parent->height) * anchor;
}

void RectTransform::SyncLayout()
{
    Rect storage;
    SyncLayoutIn(ParentLocalRect(storage));
}

// Tells an outside move from a parent change by exact comparison with the position last written.
// The outside move is tested first and wins: if the parent changed as well, the anchored position
// absorbs both and the element stays put. Only when the Transform is untouched does a shifted
// reference move it.
void RectTransform::SyncLayoutIn(const Rect* parent)
{
    Transform& t = GetTransform();
    const Vector3 lp = t.LocalPosition();
    const Vector2 local(lp.x, lp.y);
    const Vector2 reference = AnchorReferenceIn(parent);
    if (!m_hasWritten || local != m_writtenLocal)
    {
        // Moved straight through the Transform (or never laid out): the Transform is right, so the anchored
        // position follows it, and the Transform is left exactly as it was written.
        m_anchoredPosition = local - reference;
        m_writtenLocal = local;
        m_lastReference = reference;
        m_hasWritten = true;
        return;
    }
    if (reference != m_lastReference)
        ApplyIn(parent);
}

// Ancestors go first, since an element's world position builds on theirs.
void RectTransform::SyncChain()
{
    if (RectTransform* parent = ParentRect())
        parent->SyncChain();
    SyncLayout();
}

void RectTransform::Apply()
{
    Rect storage;
    ApplyIn(ParentLocalRect(storage));
}

// Local z is carried over, as layout owns only x and y. The written values are recorded even when
// the Transform already matches; otherwise the next sync would take the position for an outside
// move.
void RectTransform::ApplyIn(const Rect* parent)
{
    Transform& t = GetTransform();
    const Vector3 lp = t.LocalPosition();
    const Vector2 reference = AnchorReferenceIn(parent);
    const Vector2 desired = reference + m_anchoredPosition;
    if (desired.x != lp.x || desired.y != lp.y)
        t.SetLocalPosition(Vector3(desired, lp.z));
    m_writtenLocal = desired;
    m_lastReference = reference;
    m_hasWritten = true;
}

void RectTransform::SetAnchorMin(const Vector2& v)
{
    // Without this sync, `Apply` would overwrite a position set directly on the Transform since
    // the last layout. The other setters begin with it for the same reason.
    SyncLayout();
    m_anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(const Vector2& v)
{
    SyncLayout();
    m_anchorMax = v;
    Apply();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max)
{
    SyncLayout();
    m_anchorMin = min;
    m_anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(const Vector2& v)
{
    SyncLayout();
    m_pivot = v;
    Apply();
}

Vector2 RectTransform::AnchoredPosition()
{
    SyncLayout();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& v)
{
    SyncLayout();
    m_anchoredPosition = v;
    Apply();
}

void RectTransform::SetSizeDelta(const Vector2& v)
{
    SyncLayout();
    m_sizeDelta = v;
    Apply();
}

Vector2 RectTransform::OffsetMin()
{
    SyncLayout();
    return m_anchoredPosition - m_sizeDelta * m_pivot;
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and size delta 100, going from -50 to -30 gives size delta 80 and position 10, so the other
// offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& v)
{
    SyncLayout();
    const Vector2 offset = v - (m_anchoredPosition - m_sizeDelta * m_pivot);
    m_sizeDelta -= offset;
    m_anchoredPosition += offset * (Vector2(1.0f) - m_pivot);
    Apply();
}

Vector2 RectTransform::OffsetMax()
{
    SyncLayout();
    return m_anchoredPosition + m_sizeDelta * (Vector2(1.0f) - m_pivot);
}

// The mirror case: raising 50 to 70 from the same start gives size delta 120 and position 10, and
// the lower offset stays -50.
void RectTransform::SetOffsetMax(const Vector2& v)
{
    SyncLayout();
    const Vector2 offset = v - (m_anchoredPosition + m_sizeDelta * (Vector2(1.0f) - m_pivot));
    m_sizeDelta += offset;
    m_anchoredPosition += offset * m_pivot;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[i] : 0.0f;
    Vector2 sd = m_sizeDelta;
    // For size 150 in a parent of 200 with anchors 0.25 and 0.75, the anchors already cover 100,
    // so size delta becomes 50.
    sd[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::CornersOf(const Rect& r, Vector3 corners[4]) const
{
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint(Vector3(r.x, r.y, 0.0f));
    corners[1] = t.TransformPoint(Vector3(r.x, r.y + r.height, 0.0f));
    corners[2] = t.TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0.0f));
    corners[3] = t.TransformPoint(Vector3(r.x + r.width, r.y, 0.0f));
}

// The component count is the cache key, and its initial value of -1 forces the first scan. The
// first component of each kind wins, and up to two shadows are kept in list order.
const RectTransform::Parts& RectTransform::GetParts()
{
    const auto& comps = GetSceneObject().Components();
    if (m_parts.componentCount == comps.size())
        return m_parts;
    m_parts = Parts{};
    m_parts.componentCount = comps.size();
    for (const auto& c : comps)
    {
        Component* comp = c.get();
        if (auto* canvas = dynamic_cast<Canvas*>(comp))
            m_parts.canvas = m_parts.canvas ? m_parts.canvas : canvas;
        else if (auto* group = dynamic_cast<CanvasGroup*>(comp))
            m_parts.group = m_parts.group ? m_parts.group : group;
        else if (auto* graphic = dynamic_cast<Graphic*>(comp))
            m_parts.graphic = m_parts.graphic ? m_parts.graphic : graphic;
        else if (auto* mask = dynamic_cast<RectMask*>(comp))
            m_parts.mask = m_parts.mask ? m_parts.mask : mask;
        else if (auto* effect = dynamic_cast<GrayscaleEffect*>(comp))
            m_parts.effect = m_parts.effect ? m_parts.effect : effect;
        else if (auto* shadow = dynamic_cast<Shadow*>(comp); shadow && m_parts.shadowCount < 2)
            m_parts.shadows[m_parts.shadowCount++] = shadow;
    }
    return m_parts;
}

// Minimum and absolute difference keep width and height non-negative under a mirrored scale:
// position 10, scale -1 and a local span of 0 to 20 give x from -10 to 10.
Rect RectTransform::BoundsOf(const Rect& local) const
{
    const Transform& t = GetTransform();
    const Quaternion q = t.Rotation();
    if (q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f)
    {
        // Unrotated, which is nearly every element: two corners say it all.
        const Vector3 p = t.Position();
        const Vector3 s = t.LossyScale();
        const float x0 = p.x + s.x * local.x;
        const float x1 = p.x + s.x * (local.x + local.width);
        const float y0 = p.y + s.y * local.y;
        const float y1 = p.y + s.y * (local.y + local.height);
        return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
    Vector3 c[4];
    CornersOf(local, c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i)
    {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::GetWorldCorners(Vector3 corners[4])
{
    SyncChain();
    CornersOf(LocalRect(), corners);
}

Rect RectTransform::WorldRect()
{
    SyncChain();
    return BoundsOf(LocalRect());
}

}  // namespace Snow
