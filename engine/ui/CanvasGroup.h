#pragma once

#include "engine/scene/Component.h"

namespace Snow
{

/// Alpha and interaction switches for a whole subtree. Alphas multiply down the tree; a group that is
/// not interactable or does not block raycasts affects everything below it.
class CanvasGroup : public Component
{
public:
    /// [Limits: 0..1, clamped]
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace Snow
