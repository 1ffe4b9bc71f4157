/*
 * Clamps a group's alpha, which Canvas multiplies in during its walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"

namespace Snow
{

void CanvasGroup::SetAlpha(float alpha)
{
    m_alpha = Mathf::Clamp01(alpha);
}

}  // namespace Snow
