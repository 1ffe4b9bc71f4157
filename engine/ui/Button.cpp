/*
 * Routes pointer clicks and clicks from code through one interactable check.
 */
#include "engine/ui/Button.h"

namespace Snow
{

void Button::OnPointerClick(PointerEventData& /*eventData*/)
{
    Press();
}

void Button::Press()
{
    if (IsInteractable())
        onClick.Invoke();
}

}  // namespace Snow
