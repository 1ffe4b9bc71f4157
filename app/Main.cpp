#include "app/CommandLine.h"
#include "app/GameSession.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    std::optional<RunOptions> options = ParseCommandLine(argc, argv, exitCode);
    if (!options)
        return exitCode;
    GameSession session(std::move(*options));
    return session.Run();
}
