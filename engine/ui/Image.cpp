/*
 * Keeps the fill amount in 0..1 and fits the rect to the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace Snow
{

void Image::SetFillAmount(float amount)
{
    m_fillAmount = Mathf::Clamp01(amount);
}

void Image::SetNativeSize()
{
    if (!m_sprite)
        return;
    // With stretched anchors in a 200 wide parent, a 64 wide sprite gives size delta -136.
    RectTransform& rt = GetRectTransform();
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m_sprite->rect.width);
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m_sprite->rect.height);
}

}  // namespace Snow
