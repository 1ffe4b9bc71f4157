#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIDrawItem.h"

#include <vector>

namespace Snow
{

class Camera;
class Graphic;
class CanvasScaler;
class RectTransform;

/// How a canvas is placed.
enum class RenderMode
{
    /// Drawn over everything, in screen pixels.
    ScreenSpaceOverlay,
    /// In screen pixels like the overlay, but named with a camera (the camera does not change the layout).
    ScreenSpaceCamera,
    /// A rectangle in the 3D scene (name tags over racers); not hit by the pointer.
    WorldSpace,
};

/// The root of a UI tree. A screen-space canvas covers the screen: its object is placed at the screen's
/// centre, scaled by the canvas scale factor (from a `CanvasScaler` on the same object, else 1), and its
/// rect is the screen size in UI units; so world units below it are screen pixels, origin bottom-left.
/// A screen-space canvas belongs at the top of the scene or under an object at the origin.
/// Canvases are drawn in increasing sort order (the order they came alive among equals).
class Canvas : public Component
{
public:
    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }

    /// The camera the canvas is shown through; may be empty (the overlay needs none).
    Camera* WorldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(Ref<Camera> camera) { m_worldCamera = camera; }

    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    /// Pixels per UI unit.
    float ScaleFactor() const { return m_scaleFactor; }
    /// The screen rectangle the canvas covers, in pixels (the whole screen for screen-space canvases).
    Rect PixelRect() const;
    bool IsScreenSpace() const { return m_renderMode != RenderMode::WorldSpace; }
    /// Not below another canvas. A nested canvas keeps its own layout (it is an ordinary rect of the
    /// outer one), takes the outer scale factor and draws its subtree itself, in its own sort order.
    bool IsRootCanvas() const;

    RectTransform& GetRectTransform();

    /// Brings the canvas in line with the screen size and its scaler. Drawing and raycasts call it.
    void UpdateScreenRect();

    /// Lays the tree out and returns what to draw, back to front. The list lives until the next call and
    /// costs no allocation once it has grown to the tree's size. Skips: inactive objects, disabled
    /// graphics, everything under an object on the layer "HideUI", and graphics whose final alpha is 0.
    const std::vector<UIDrawItem>& BuildDrawList();

    /// Appends every raycast target under `screenPoint` (pixels), front-most first, honouring masks,
    /// groups that do not block raycasts and the layer "HideUI". World-space canvases hit nothing.
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& out);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct HitEntry
    {
        Graphic* graphic;
        Rect rect;
        Rect clip;
        bool clipped;
    };
    struct WalkState
    {
        float alpha = 1.0f;
        bool clipped = false;
        Rect clip;
        bool blocksRaycasts = true;
    };
    void Rebuild();
    void Walk(Transform& node, WalkState state, int hideLayer, const Rect* parentLocal);
    Rect DrawRect(const RectTransform& rect, const Rect& local);
    void AddDrawItem(Graphic& graphic, RectTransform& rect, const Rect& drawRect, const WalkState& state);

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_worldCamera;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    std::vector<UIDrawItem> m_drawItems;
    std::vector<HitEntry> m_hitEntries;
};

}  // namespace Snow
