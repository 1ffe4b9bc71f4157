#pragma once

#include "engine/scene/System.h"

#include <vector>

namespace Snow
{

class Canvas;

/// Knows the live canvases of its scene, so that drawing and the event system never search the scene.
/// The renderer draws `Canvases()` in order, each through `Canvas::BuildDrawList()`.
class UISystem : public System
{
public:
    explicit UISystem(Scene& scene) : System(scene) {}

    /// Live canvases in increasing sort order, creation order among equals. No allocation.
    const std::vector<Canvas*>& Canvases();

    /// Canvas only.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void MarkOrderDirty() { m_orderDirty = true; }

private:
    std::vector<Canvas*> m_canvases;
    bool m_orderDirty = false;
};

}  // namespace Snow
