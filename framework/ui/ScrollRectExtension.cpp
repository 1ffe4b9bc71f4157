/*
 * Jumps a scroll view to either end of its vertical range, where 1 is the top.
 */
#include "framework/ui/ScrollRectExtension.h"

#include "engine/ui/ScrollRect.h"

void ScrollRectExtension::ScrollToTop(Snow::ScrollRect& scrollRect)
{
    scrollRect.SetVerticalNormalizedPosition(1.0f);
}

void ScrollRectExtension::ScrollToBottom(Snow::ScrollRect& scrollRect)
{
    scrollRect.SetVerticalNormalizedPosition(0.0f);
}
