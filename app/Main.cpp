#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "tools/patterneditor/PatternCheck.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    std::optional<RunOptions> options = ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;
    if (options->patternCheck)
        return RunPatternCheck();
    GameSession session(std::move(*options));
    return session.Run();
}
