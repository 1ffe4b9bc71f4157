#pragma once

#include "engine/platform/Platform.h"

#include <memory>
#include <string>

/// What the command line asks of the platform.
struct PlatformRequest
{
    bool headless = false;
    /// Window size in screen coordinates, or the virtual screen's size when headless.
    int width = 540;
    int height = 960;
    /// Frame cap of a window, and whether it was asked for on the command line.
    int fps = 60;
    bool fpsGiven = false;
};

/// The platform to run on: the SDL2 window unless `headless` is asked for; the headless platform, with the
/// reason in `note`, when no display is found or the window cannot be opened.
std::unique_ptr<Snow::Platform> MakePlatform(const PlatformRequest& request, std::string& note);
