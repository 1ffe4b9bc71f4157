#pragma once

#include <cstdint>

namespace Snow
{
class RectTransform;
}

namespace Quarn::UI
{

/// The seven stretch layouts, with their stored numbers.
enum class QuarnRectStretch : std::int32_t
{
    HorizontalTop = 0,
    HorizontalCenter = 1,
    HorizontalBottom = 2,
    VerticalLeft = 3,
    VerticalCenter = 4,
    VerticalRight = 5,
    FullStretch = 6,
};

/// Puts an element's rectangle into a stretch layout in one call. Anchors are set first and the pivot
/// next, because the layout recomputes the offsets from them; the padding and size steps come last.
/// All lengths are UI units.
class QuarnRectTransform
{
public:
    /// Spans the parent's width at its top edge, less the paddings, `height` tall, the pivot `offsetY`
    /// above the top; with `adjustPivot` the pivot's y becomes 1.
    static void StretchHorizontalTop(Snow::RectTransform& rect, float paddingLeft, float offsetY,
                                     float paddingRight, float height, bool adjustPivot);
    /// As above on the parent's horizontal centre line (pivot y 0.5).
    static void StretchHorizontalCenter(Snow::RectTransform& rect, float paddingLeft, float offsetY,
                                        float paddingRight, float height, bool adjustPivot);
    /// As above at the parent's bottom edge (pivot y 0).
    static void StretchHorizontalBottom(Snow::RectTransform& rect, float paddingLeft, float offsetY,
                                        float paddingRight, float height, bool adjustPivot);
    /// Spans the parent's height at its left edge, less the paddings, `width` wide, the pivot `offsetX`
    /// right of the edge; with `adjustPivot` the pivot's x becomes 0.
    static void StretchVerticalLeft(Snow::RectTransform& rect, float offsetX, float paddingTop, float width,
                                    float paddingBottom, bool adjustPivot);
    /// As above on the parent's vertical centre line (pivot x 0.5).
    static void StretchVerticalCenter(Snow::RectTransform& rect, float offsetX, float paddingTop, float width,
                                      float paddingBottom, bool adjustPivot);
    /// As above at the parent's right edge (pivot x 1).
    static void StretchVerticalRight(Snow::RectTransform& rect, float offsetX, float paddingTop, float width,
                                     float paddingBottom, bool adjustPivot);
    /// Fills the parent less the four paddings; the pivot is left alone.
    static void StretchFull(Snow::RectTransform& rect, float paddingLeft, float paddingTop,
                            float paddingRight, float paddingBottom);
    /// The function of `stretch` with the four numbers in order; a value outside the enumeration does
    /// nothing.
    static void Stretch(Snow::RectTransform& rect, QuarnRectStretch stretch, float leftOrOffsetX,
                        float topOrOffsetY, float rightOrWidth, float bottomOrHeight, bool adjustPivot);

private:
    static void SetStretchHorizontalRect(Snow::RectTransform& rect, float paddingLeft, float offsetY,
                                         float paddingRight, float height);
    static void SetStretchVerticalRect(Snow::RectTransform& rect, float offsetX, float paddingTop,
                                       float width, float paddingBottom);
};

}  // namespace Quarn::UI
