#pragma once

#include "engine/platform/Input.h"

#include <optional>
#include <string>

/// A simulated notch and rounded corners for trying the game's safe-area fitting on a desktop: how far the
/// safe area stays from each edge of the screen. [Units: pixels; each 0 or more]
struct SafeAreaInsets
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    /// Reads "TOP,BOTTOM,LEFT,RIGHT" (whole numbers of pixels); empty when the text is not of that form.
    static std::optional<SafeAreaInsets> Parse(const std::string& text);
    /// The safe area on a `width` x `height` screen, origin at the bottom-left corner as the screen's safe
    /// area is given; empty when the insets leave nothing of the screen.
    std::optional<Snow::Rect> On(int width, int height) const;
};
