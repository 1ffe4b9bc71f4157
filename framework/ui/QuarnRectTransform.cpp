/*
 * Places a rectangle in one of seven stretch layouts by writing its anchors, pivot, offsets,
 * position and size in a fixed order. `Stretch` picks the function for an enum value; the six
 * one-axis functions each call `Anchor` and then the rect helper of their axis, while
 * `StretchFull` writes anchors and offsets directly. Nothing is stored here: all results live in
 * the passed `RectTransform`, whose current values are read back between steps.
 */
#include "framework/ui/QuarnRectTransform.h"

#include "engine/ui/RectTransform.h"

namespace Quarn::UI
{

using Snow::RectTransform;
using Snow::Vector2;

namespace
{
// Steps 1 to 3 of every axis mode: anchors first, then the pivot, because the layout derives the
// offsets from both.
void Anchor(RectTransform& rect, const Vector2& min, const Vector2& max, bool adjustPivot, int pivotAxis,
            float pivotValue)
{
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    if (adjustPivot)
    {
        // Read back first so that only one component changes: axis 0 is x, 1 is y. A pivot of
        // (0.3, 0.3) with axis 1 and value 1 becomes (0.3, 1).
        Vector2 pivot = rect.Pivot();
        pivot[pivotAxis] = pivotValue;
        rect.SetPivot(pivot);
    }
}
}  // namespace

// The paddings fix the x axis, `offsetY` and `height` the y axis. Paddings 10 and 20, offset -5
// and height 40 give offset min x 10, offset max x -20, position y -5 and size y 40.
void QuarnRectTransform::SetStretchHorizontalRect(RectTransform& rect, float paddingLeft, float offsetY,
                                                  float paddingRight, float height)
{
    rect.SetOffsetMin({paddingLeft, rect.OffsetMin().y});
    rect.SetOffsetMax({-paddingRight, rect.OffsetMax().y});
    // The x values are read after the offsets were written, so position and size keep what the
    // paddings produced; moving these two lines up would carry over stale values.
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, offsetY});
    rect.SetSizeDelta({rect.SizeDelta().x, height});
}

void QuarnRectTransform::SetStretchVerticalRect(RectTransform& rect, float offsetX, float paddingTop,
                                                float width, float paddingBottom)
{
    // The bottom padding goes to the min corner and the top one, negated, to the max corner: top
    // 10 and bottom 20 give y offsets 20 and -10.
    rect.SetOffsetMin({rect.OffsetMin().x, paddingBottom});
    rect.SetOffsetMax({rect.OffsetMax().x, -paddingTop});
    rect.SetAnchoredPosition({offsetX, rect.AnchoredPosition().y});
    rect.SetSizeDelta({width, rect.SizeDelta().y});
}

void QuarnRectTransform::StretchHorizontalTop(RectTransform& rect, float paddingLeft, float offsetY,
                                              float paddingRight, float height, bool adjustPivot)
{
    // Equal y anchors pin the element to one horizontal line, here the top edge, while x from 0 to
    // 1 spans the width.
    Anchor(rect, {0.0f, 1.0f}, {1.0f, 1.0f}, adjustPivot, 1, 1.0f);
    SetStretchHorizontalRect(rect, paddingLeft, offsetY, paddingRight, height);
}

void QuarnRectTransform::StretchHorizontalCenter(RectTransform& rect, float paddingLeft, float offsetY,
                                                 float paddingRight, float height, bool adjustPivot)
{
    Anchor(rect, {0.0f, 0.5f}, {1.0f, 0.5f}, adjustPivot, 1, 0.5f);
    SetStretchHorizontalRect(rect, paddingLeft, offsetY, paddingRight, height);
}

void QuarnRectTransform::StretchHorizontalBottom(RectTransform& rect, float paddingLeft, float offsetY,
                                                 float paddingRight, float height, bool adjustPivot)
{
    Anchor(rect, {0.0f, 0.0f}, {1.0f, 0.0f}, adjustPivot, 1, 0.0f);
    SetStretchHorizontalRect(rect, paddingLeft, offsetY, paddingRight, height);
}

void QuarnRectTransform::StretchVerticalLeft(RectTransform& rect, float offsetX, float paddingTop,
                                             float width, float paddingBottom, bool adjustPivot)
{
    // Here the x anchors are equal and y spans 0 to 1, so the pivot axis is 0.
    Anchor(rect, {0.0f, 0.0f}, {0.0f, 1.0f}, adjustPivot, 0, 0.0f);
    SetStretchVerticalRect(rect, offsetX, paddingTop, width, paddingBottom);
}

void QuarnRectTransform::StretchVerticalCenter(RectTransform& rect, float offsetX, float paddingTop,
                                               float width, float paddingBottom, bool adjustPivot)
{
    Anchor(rect, {0.5f, 0.0f}, {0.5f, 1.0f}, adjustPivot, 0, 0.5f);
    SetStretchVerticalRect(rect, offsetX, paddingTop, width, paddingBottom);
}

void QuarnRectTransform::StretchVerticalRight(RectTransform& rect, float offsetX, float paddingTop,
                                              float width, float paddingBottom, bool adjustPivot)
{
    Anchor(rect, {1.0f, 0.0f}, {1.0f, 1.0f}, adjustPivot, 0, 1.0f);
    SetStretchVerticalRect(rect, offsetX, paddingTop, width, paddingBottom);
}

// Both axes stretch, so the four offsets settle every edge and no position or size step follows.
void QuarnRectTransform::StretchFull(RectTransform& rect, float paddingLeft, float paddingTop,
                                     float paddingRight, float paddingBottom)
{
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetOffsetMin({paddingLeft, paddingBottom});
    rect.SetOffsetMax({-paddingRight, -paddingTop});
}

void QuarnRectTransform::Stretch(RectTransform& rect, QuarnRectStretch stretch, float leftOrOffsetX,
                                 float topOrOffsetY, float rightOrWidth, float bottomOrHeight,
                                 bool adjustPivot)
{
    // The four numbers change meaning with the mode: left, offset y, right, height for horizontal;
    // offset x, top, width, bottom for vertical; left, top, right, bottom for full. `VerticalLeft`
    // with 8, 10, 120, 20 means offset 8, top 10, width 120, bottom 20.
    switch (stretch)
    {
        case QuarnRectStretch::HorizontalTop:
            StretchHorizontalTop(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight,
                                 adjustPivot);
            break;
        case QuarnRectStretch::HorizontalCenter:
            StretchHorizontalCenter(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight,
                                    adjustPivot);
            break;
        case QuarnRectStretch::HorizontalBottom:
            StretchHorizontalBottom(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight,
                                    adjustPivot);
            break;
        case QuarnRectStretch::VerticalLeft:
            StretchVerticalLeft(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight, adjustPivot);
            break;
        case QuarnRectStretch::VerticalCenter:
            StretchVerticalCenter(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight,
                                  adjustPivot);
            break;
        case QuarnRectStretch::VerticalRight:
            StretchVerticalRight(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight,
                                 adjustPivot);
            break;
        case QuarnRectStretch::FullStretch:
            // `adjustPivot` has no effect in this mode.
            StretchFull(rect, leftOrOffsetX, topOrOffsetY, rightOrWidth, bottomOrHeight);
            break;
    }
}

}  // namespace Quarn::UI
