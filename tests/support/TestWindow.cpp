#include "tests/support/TestWindow.h"

namespace SnowTest
{

std::unique_ptr<Snow::SdlPlatform> OpenTestWindow(int width, int height)
{
    Snow::SdlPlatform::Options o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.maxFps = 0;
    return Snow::SdlPlatform::Create(o);
}

void PushKey(Uint32 type, SDL_Scancode code, Uint16 mod)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace SnowTest
