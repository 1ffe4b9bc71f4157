#pragma once

#include "engine/window/SdlPlatform.h"

#include <SDL.h>

#include <memory>

namespace SnowTest
{

/// Why a drawn test skips when `OpenTestWindow` answers null.
inline constexpr const char* kNoWindow = "no window could be opened (no display or no OpenGL 3.3)";

/// A 540 x 960 window without vsync or frame cap for drawn tests (frames as fast as Mesa draws them), or null when no
/// display or no OpenGL 3.3 context is available; the caller skips then.
std::unique_ptr<Snow::SdlPlatform> OpenTestWindow(int width = 540, int height = 960);

/// A key going down or up (`type` SDL_KEYDOWN or SDL_KEYUP) as the keyboard would send it, into SDL's queue.
void PushKey(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE);

}  // namespace SnowTest
