#pragma once

namespace Snow
{
class ScrollRect;
}

/// One-line scroll helpers for scroll views.
class ScrollRectExtension
{
public:
    /// Vertical normalized position 1.
    static void ScrollToTop(Snow::ScrollRect& scrollRect);
    /// Vertical normalized position 0.
    static void ScrollToBottom(Snow::ScrollRect& scrollRect);
};
