#pragma once

#include "engine/core/Math.h"

namespace Snow
{
class SceneObject;
}

namespace Quarn::Utils
{

/// The screen-space functions of the scene-object utilities.
class SceneObjectUIUtils
{
public:
    /// Sizes `screen`'s rect to 1280 UI units wide and 1280 / screen width × screen height tall, so it has
    /// the screen's aspect. An object without a rect transform is left alone with an error line.
    static void FitScreen(Snow::SceneObject& screen);

    /// A pointer position in screen pixels to UI units of a 1280-unit-wide canvas centred on the screen:
    /// the centre is (0, 0, 0); offsets are rounded half to even before scaling.
    static Snow::Vector3 InputToWorldPosition(const Snow::Vector2& inputPosition);
};

}  // namespace Quarn::Utils
