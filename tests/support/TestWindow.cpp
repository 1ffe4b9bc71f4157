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

}  // namespace SnowTest
