#pragma once

namespace Snow
{
class Scene;
}

/// The game scene "MainGame": camera, crowd, course root with its navigation surface and snow banks, the
/// managers of the level flow, the UI canvas with the HUD and the window manager, and the scene's own fade
/// overlay.
void BuildMainGameScene(Snow::Scene& scene);
