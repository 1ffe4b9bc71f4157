#pragma once

#include "engine/core/Math.h"

namespace Snow
{

class Canvas;
class Graphic;
class SceneObject;

/// One element under the pointer.
struct RaycastResult
{
    SceneObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// Draw position within its canvas: larger is nearer the front.
    int depth = 0;
    int sortingOrder = 0;
    /// Where the pointer was. [Units: pixels, origin bottom-left]
    Vector2 screenPosition{0.0f};

    bool IsValid() const { return gameObject != nullptr; }
};

}  // namespace Snow
