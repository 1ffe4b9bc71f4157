#pragma once

namespace Snow
{

/// The two layers of UI windows: "UI" for shown ones and "HideUI" for hidden ones. Nothing on "HideUI"
/// (or below an object on it) is drawn or hit by the pointer.
class UILayers
{
public:
    static constexpr const char* kShowName = "UI";
    static constexpr const char* kHideName = "HideUI";

    /// Layer index of "UI".
    static int Show();
    /// Layer index of "HideUI"; when the layer table has no such name it is given the highest free slot.
    static int Hide();
};

}  // namespace Snow
