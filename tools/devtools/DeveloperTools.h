#pragma once

#include "engine/platform/Input.h"

#include <string>

namespace Snow
{
class Scene;
class SceneObject;
}  // namespace Snow

/// Puts the developer tools into a running scene: one object "DevTools" that survives scene loads, with a
/// `ScreenShotMgr` saving into the user's pictures folder and a `HUDFPS` frame-rate overlay. A second call
/// returns the object the first one made. Meant for windowed runs; headless runs gain nothing from it.
///
///     Snow::SceneObject* tools = AddDeveloperTools(engine.GetScene());
Snow::SceneObject* AddDeveloperTools(Snow::Scene& scene);

/// Writes the frame drawn last in the current scene as a PNG (RGB); false, with an error line, when
/// nothing was drawn (no window, no GPU) or the file cannot be written. Call it after a frame's drawing,
/// e.g. from `Engine::SetAfterDraw` or an end-of-frame routine.
bool CaptureScreenshot(const std::string& path);

/// Whether the UI's selected object is a text input field: what is typed then goes into the field.
bool TextFieldHasFocus();

/// `key` went down this frame and may act as a developer key: never while a text field has the focus,
/// so typing a name with a space or pressing F1 in it does nothing but type.
bool DeveloperKeyDown(Snow::KeyCode key);
