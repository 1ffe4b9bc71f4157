#include "app/AssetsCheck.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "tools/patterneditor/PatternCheck.h"

#include <iostream>
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"

#include <memory>
#endif

int main(int argc, char** argv)
{
    int exitCode = 0;
    std::optional<RunOptions> options = ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;
    // Before anything opens the player's data: a game without its courses must not touch the save.
    if (!AssetsFound(std::cerr))
        return 2;
    if (options->patternCheck)
        return RunPatternCheck();
#ifdef __EMSCRIPTEN__
    if (BrowserLoop::InBrowser())
    {
        BrowserLoop::Start(std::make_unique<GameSession>(std::move(*options)));
        return 0;  // not reached: the browser's frames go on
    }
#endif
    GameSession session(std::move(*options));
    return session.Run();
}
