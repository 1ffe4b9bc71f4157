#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Snow
{

/// Raises `onClick` when the pointer clicks it while it is interactable.
class Button : public Selectable, public IPointerClickHandler
{
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    /// Clicks from code (tools, tests): same rule as a pointer click.
    void Press();
};

}  // namespace Snow
