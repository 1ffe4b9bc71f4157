#include "engine/ui/RectTransform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UILayers.h"

#include <algorithm>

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

RectTransform* RectTransform::ParentRect() const
{
    const Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size()
{
    RectTransform* parent = ParentRect();
    if (!parent)
    {
        // A root canvas takes its size from the screen; bring it up to date before anyone measures it.
        if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>())
            canvas->UpdateScreenRect();
        return m_sizeDelta;
    }
    return parent->Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

Rect RectTransform::LocalRect()
{
    const Vector2 size = Size();
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference()
{
    RectTransform* parent = ParentRect();
    if (!parent)
        return {0.0f, 0.0f};
    const Rect pr = parent->LocalRect();
    const Vector2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return Vector2(pr.x, pr.y) + Vector2(pr.width, pr.height) * anchor;
}

void RectTransform::SyncLayout()
{
    Transform& t = GetTransform();
    const Vector3 lp = t.LocalPosition();
    const Vector2 local(lp.x, lp.y);
    const Vector2 reference = AnchorReference();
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
        Apply();
}

void RectTransform::SyncChain()
{
    if (RectTransform* parent = ParentRect())
        parent->SyncChain();
    SyncLayout();
}

void RectTransform::Apply()
{
    Transform& t = GetTransform();
    const Vector3 lp = t.LocalPosition();
    const Vector2 reference = AnchorReference();
    const Vector2 desired = reference + m_anchoredPosition;
    if (desired.x != lp.x || desired.y != lp.y)
        t.SetLocalPosition(Vector3(desired, lp.z));
    m_writtenLocal = desired;
    m_lastReference = reference;
    m_hasWritten = true;
}

void RectTransform::SetAnchorMin(const Vector2& v)
{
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
    sd[i] = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::CornersNoSync(Vector3 corners[4])
{
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint(Vector3(r.x, r.y, 0.0f));
    corners[1] = t.TransformPoint(Vector3(r.x, r.y + r.height, 0.0f));
    corners[2] = t.TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0.0f));
    corners[3] = t.TransformPoint(Vector3(r.x + r.width, r.y, 0.0f));
}

Rect RectTransform::WorldRectNoSync()
{
    Vector3 c[4];
    CornersNoSync(c);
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
    CornersNoSync(corners);
}

Rect RectTransform::WorldRect()
{
    SyncChain();
    return WorldRectNoSync();
}

}  // namespace Snow
