#include "app/PlatformFactory.h"

#include "engine/window/SdlPlatform.h"
#include "packaging/icon/IconArt.h"

#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif

namespace
{
// Sharp in a task bar or a window switcher, which scale it, and drawn at start-up in a blink. [Units: pixels]
constexpr int kWindowIconSize = 64;

bool DisplayAvailable()
{
#ifdef __EMSCRIPTEN__
    // A page is the display; under node there is none.
    return BrowserLoop::InBrowser();
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

std::unique_ptr<Snow::Platform> MakePlatform(const PlatformRequest& request, std::string& note)
{
    if (!request.headless)
    {
        if (!DisplayAvailable())
        {
            note = "no display found; running headless";
        }
        else
        {
            Snow::SdlPlatform::Options options;
            options.width = request.width;
            options.height = request.height;
            options.maxFps = request.fps;
            options.fpsGiven = request.fpsGiven;
            options.icon.size = kWindowIconSize;
            options.icon.rgba = IconArt::Pixels(kWindowIconSize);
            if (std::unique_ptr<Snow::SdlPlatform> window = Snow::SdlPlatform::Create(options))
                return window;
            note = "the window could not be opened; running headless";
        }
    }
    return std::make_unique<Snow::HeadlessPlatform>(request.width, request.height);
}
