#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"

#include <string>

namespace Snow
{

class Canvas;
class CanvasGroup;
class Graphic;
class GrayscaleEffect;
class RectMask;
class Scene;
class SceneObject;
class Shadow;

/// The rectangle layout of a UI element, a component beside its object's Transform.
///
/// Stored: anchor minimum and maximum (fractions of the parent's rectangle), pivot (fraction of the own
/// rectangle), anchored position (the pivot relative to the anchor reference point) and size delta (the
/// size minus the distance between the anchors). The offsets are derived: offsetMin = anchoredPosition -
/// sizeDelta * pivot, offsetMax = anchoredPosition + sizeDelta * (1 - pivot). So setting the anchors keeps
/// the anchored position and size delta, setting the pivot keeps them too (the offsets follow), and setting
/// an offset changes size delta and anchored position together.
///
/// The pivot's place in the parent is the Transform's local x and y: every setter writes it, and a local
/// position written straight to the Transform (tweens, windows moved off screen) is read back into the
/// anchored position. The parent's rectangle is the parent object's RectTransform; without one it is an
/// empty rectangle at the parent's origin. All values are UI units (pixels divided by the canvas scale).
class RectTransform final : public Component
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical,
    };

    /// The rect transform on `obj`, added (centred, 100 x 100) when it has none.
    static RectTransform& Of(SceneObject& obj);
    /// A new object on the layer "UI" with a rect transform, under `parent` (local placement zero).
    static RectTransform* Create(Scene& scene, std::string name, Transform* parent = nullptr);

    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const Vector2& v);
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const Vector2& v);
    /// Both anchors at once.
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(const Vector2& v);

    Vector2 AnchoredPosition();
    void SetAnchoredPosition(const Vector2& v);
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 OffsetMin();
    void SetOffsetMin(const Vector2& v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax();
    void SetOffsetMax(const Vector2& v);

    /// Makes the element `size` long on `axis`, whatever its anchors (size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Own size: the parent's size times the anchor spread, plus size delta.
    Vector2 Size();
    /// Own rectangle in its local space (the pivot is the origin): x, y = -pivot * size.
    Rect LocalRect();
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]);
    /// Axis-aligned bounds of the world corners. On a screen-space canvas world units are pixels.
    Rect WorldRect();

    /// The parent object's rect transform, or null.
    RectTransform* ParentRect() const;

    /// Brings the Transform's local x and y in line with the layout (after the parent's size changed, or
    /// after the Transform was moved directly). Drawing and hit tests call it; callers rarely need to.
    void SyncLayout();

private:
    friend class Canvas;
    // The UI components of this object, found once per change of its component list (components are never
    // removed one by one), so the canvas walk needs no type tests per frame.
    struct Parts
    {
        size_t componentCount = static_cast<size_t>(-1);
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        RectMask* mask = nullptr;
        GrayscaleEffect* effect = nullptr;
        Shadow* shadows[2] = {nullptr, nullptr};
        int shadowCount = 0;
    };
    const Parts& GetParts();
    // The parent's local rect, or null without a parent rect; the canvas walk hands it down so that no
    // element measures its ancestors again.
    const Rect* ParentLocalRect(Rect& storage);
    Vector2 AnchorReferenceIn(const Rect* parent) const;
    Rect LocalRectIn(const Rect* parent) const;
    void SyncLayoutIn(const Rect* parent);
    void ApplyIn(const Rect* parent);
    void Apply();
    void SyncChain();
    void CornersOf(const Rect& local, Vector3 corners[4]) const;
    Rect BoundsOf(const Rect& local) const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    // The local x, y we wrote last; a different value on the Transform means someone moved it directly.
    Vector2 m_writtenLocal{0.0f, 0.0f};
    // The anchor reference point the written position was made from; when it moves, the pivot follows.
    Vector2 m_lastReference{0.0f, 0.0f};
    bool m_hasWritten = false;
    Parts m_parts;
};

}  // namespace Snow
