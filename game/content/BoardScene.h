#pragma once

namespace Snow
{
class Scene;
}

/// The scene "Board": a snowboarder on a long bumpy slope, steered with the axis "Horizontal" (arrow keys or
/// A/D) and followed by a camera; the board starts again at the top when it reaches the bottom, leaves
/// the slope or gets stuck.
void BuildBoardScene(Snow::Scene& scene);
