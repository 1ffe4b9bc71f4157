#pragma once

#include "engine/scene/Component.h"

namespace Snow
{

class RectTransform;

/// A view that shows part of a taller content rect. The content moves; the viewport (its own rect unless
/// set) stays. Switched by the component's enable flag, which only stops it responding: it never moves
/// the content by itself.
class ScrollRect : public Component
{
public:
    RectTransform* Content() const { return m_content; }
    void SetContent(RectTransform* content) { m_content = content; }
    /// The visible area; null means the scroll view's own rect.
    RectTransform* Viewport() const { return m_viewport; }
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool v) { m_vertical = v; }
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool v) { m_horizontal = v; }

    /// 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    /// Without content, or with content exactly as tall as the viewport, answers the value last set.
    float VerticalNormalizedPosition();
    /// Moves the content to the position; values outside 0..1 scroll past the ends.
    void SetVerticalNormalizedPosition(float position);

private:
    RectTransform& ViewRect();

    RectTransform* m_content = nullptr;
    RectTransform* m_viewport = nullptr;
    bool m_vertical = true;
    bool m_horizontal = false;
    float m_lastSet = 1.0f;
};

}  // namespace Snow
