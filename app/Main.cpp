#include "app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/content/GameContent.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
bool DisplayAvailable()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    std::optional<RunOptions> parsed = ParseCommandLine(argc, argv, exitCode);
    if (!parsed)
        return exitCode;
    RunOptions opts = *parsed;

    if (!opts.headless && !DisplayAvailable())
    {
        std::cerr << "snowcrowd: no display found; running headless\n";
        opts.headless = true;
    }
    if (!opts.headless)
    {
        std::cerr << "snowcrowd: the window is not available in this build; running headless\n";
        opts.headless = true;
    }

    Snow::Random::Seed(opts.seedGiven ? opts.seed : static_cast<std::uint64_t>(
                                                        std::chrono::steady_clock::now().time_since_epoch().count()));
    RegisterGameContent();

    const int width = opts.sizeGiven ? opts.width : 1080;
    const int height = opts.sizeGiven ? opts.height : 1920;
    Snow::Engine engine(std::make_unique<Snow::HeadlessPlatform>(width, height));
    const std::string scene = opts.scene.empty() ? "Startup" : opts.scene;
    if (!engine.GetScene().LoadSceneNow(scene))
    {
        std::cerr << "snowcrowd: unknown scene \"" << scene << "\"\n";
        return 2;
    }
    const long frames = opts.frames > 0 ? opts.frames : 600;
    engine.Run(frames);
    Snow::Log::Info("Ran {0} frames", engine.FramesRun());
    return 0;
}
