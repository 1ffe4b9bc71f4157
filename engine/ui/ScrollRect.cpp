/*
 * Converts between a 0..1 scroll position and the content's place behind the viewport. Both
 * directions measure world rects, so content and viewport may have different parents; only the
 * final move is converted to the parent's units.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Snow
{

namespace
{
constexpr float kSameHeight = 1e-4f;
}

RectTransform& ScrollRect::ViewRect()
{
    return m_viewport ? *m_viewport : RectTransform::Of(GetSceneObject());
}

float ScrollRect::VerticalNormalizedPosition()
{
    if (!m_content)
        return m_lastSet;
    const Rect view = ViewRect().WorldRect();
    const Rect content = m_content->WorldRect();
    const float hidden = content.height - view.height;
    if (std::fabs(hidden) < kSameHeight)
        return m_lastSet;
    // With the view bottom at 0, the content bottom at -50 and 200 hidden, the position is 0.25.
    return (view.y - content.y) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float position)
{
    m_lastSet = position;
    if (!m_content)
        return;
    const Rect view = ViewRect().WorldRect();
    const Rect content = m_content->WorldRect();
    const float hidden = content.height - view.height;
    const float wantedBottom = view.y - position * hidden;
    const Transform* parent = m_content->GetTransform().GetParent();
    const float parentScale = parent ? parent->LossyScale().y : 1.0f;
    if (parentScale == 0.0f)
        return;
    const Vector2 ap = m_content->AnchoredPosition();
    // A world shift of 30 under a parent scale of 2 moves the anchored position by 15.
    m_content->SetAnchoredPosition({ap.x, ap.y + (wantedBottom - content.y) / parentScale});
}

}  // namespace Snow
