#include "tests/app/e2e/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// What the build knows, for a case run on its own; a variable already set wins.
const bool kBuildPathsSet = []
{
    ::setenv("SNOWCROWD_BIN", SNOW_E2E_GAME, 0);
    ::setenv("SNOW_ASSETS_DIR", SNOW_E2E_ASSETS, 0);
    ::setenv("SNOW_CMAKE", SNOW_E2E_CMAKE, 0);
    ::setenv("SNOW_BUILD_DIR", SNOW_E2E_BUILD_DIR, 0);
    return true;
}();
}  // namespace

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("snowcrowd-e2e-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace
{
std::string Command(const std::string& args, const fs::path& outDir, const std::string& env)
{
    const char* bin = std::getenv("SNOWCROWD_BIN");
    if (!bin)
        return {};
    return env + " '" + std::string(bin) + "' " + args + " > '" + (outDir / "stdout.txt").string() + "' 2> '" +
           (outDir / "stderr.txt").string() + "'";
}
}  // namespace

int Play(const std::string& args, const fs::path& outDir, const std::string& env)
{
    const std::string cmd = Command(args, outDir, env);
    if (cmd.empty())
        return -1;
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Start(const std::string& args, const fs::path& outDir, const std::string& env)
{
    const std::string cmd = Command(args, outDir, env);
    if (cmd.empty())
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int Finish(int pid)
{
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json PlayedReport(const std::filesystem::path& file)
{
    nlohmann::json report = nlohmann::json::parse(ReadText(file));
    for (nlohmann::json& run : report["runs"])
    {
        run.erase("wallMs");
        run.erase("heapKiB");
    }
    return report;
}
