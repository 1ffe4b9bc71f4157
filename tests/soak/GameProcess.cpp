#include "tests/soak/GameProcess.h"

#include "game/data/OutfitCatalog.h"
#include "game/data/OutfitWardrobe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace SnowSoak
{

std::string GameProcess::Program()
{
    if (const char* p = std::getenv("SNOW_GAME"); p && *p)
        return p;
    // Run by hand from the build tree: the program is built at app/snowcrowd beside tests/soak.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path beside = self.parent_path().parent_path().parent_path() / "app" / "snowcrowd";
    return !ec && std::filesystem::exists(beside) ? beside.string() : "";
}

GameProcess::GameProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile)
{
    const std::string program = Program();
    if (program.empty())
        throw std::runtime_error("SNOW_GAME does not name the game program");
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("no pipe");
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());

    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    m_out = fds[0];
}

GameProcess::~GameProcess()
{
    if (Running())
        Kill();
    if (m_out >= 0)
        close(m_out);
}

std::optional<std::string> GameProcess::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        const size_t nl = m_pending.find('\n');
        if (nl != std::string::npos)
        {
            std::string line = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            return line;
        }
        if (m_eof)
            return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            m_eof = true;
        else
            m_pending.append(buffer, static_cast<size_t>(n));
    }
}

long GameProcess::ResidentKiB() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

bool GameProcess::StillRunning()
{
    if (!Running())
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid)
    {
        m_pid = -1;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

void GameProcess::Kill()
{
    if (!Running())
        return;
    ::kill(m_pid, SIGKILL);
    Wait();
}

int GameProcess::Wait()
{
    if (!Running())
        return m_status;
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_status;
}

StoredProgress ReadStoredProgress(const std::filesystem::path& dataDir)
{
    StoredProgress progress;
    const std::filesystem::path store = dataDir / "prefs.sqlite3";
    if (!std::filesystem::exists(store))
    {
        progress.readable = true;  // a store never written holds the defaults
        return progress;
    }
    // The journal files belong to the store: copied with it, a reader of the copy sees what the next start
    // of the game would see.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("snowcrowd-store-copy-" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    for (const char* suffix : {"", "-wal", "-shm"})
    {
        const std::filesystem::path from = store.string() + suffix;
        if (std::filesystem::exists(from))
            std::filesystem::copy_file(from, copy / ("prefs.sqlite3" + std::string(suffix)));
    }
    const std::string command =
        "sqlite3 -batch -noheader -separator '|' '" + (copy / "prefs.sqlite3").string() +
        "' \"SELECT key, value FROM prefs WHERE key IN ('PLAYER_MAP_LEVEL_KEY', 'PLAYER_COIN_KEY', "
        "'PLAYER_OUTFITS_KEY', 'PLAYER_OUTFIT_WORN_KEY');\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return progress;
    std::string text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    progress.readable = pclose(pipe) == 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        const std::string key = line.substr(0, bar);
        const int value = std::atoi(line.c_str() + bar + 1);
        if (key == "PLAYER_MAP_LEVEL_KEY")
            progress.level = value;
        else if (key == "PLAYER_COIN_KEY")
            progress.coins = value;
        else if (key == "PLAYER_OUTFITS_KEY")
            progress.outfits = line.substr(bar + 1);
        else if (key == "PLAYER_OUTFIT_WORN_KEY")
            progress.worn = line.substr(bar + 1);
    }
    std::filesystem::remove_all(copy);
    return progress;
}

std::set<std::string> OwnedIds(const StoredProgress& progress)
{
    const std::vector<std::string> ids = OutfitWardrobe::ParseIds(progress.outfits);
    return {ids.begin(), ids.end()};
}

long long Wealth(const StoredProgress& progress)
{
    long long wealth = progress.coins;
    for (const std::string& id : OwnedIds(progress))
        if (const Outfit* outfit = OutfitCatalog::Find(id))
            wealth += outfit->price;
    return wealth;
}

}  // namespace SnowSoak
