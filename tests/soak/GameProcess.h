#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SnowSoak
{

/// The game program started as a child process, its standard output read line by line through a pipe
/// and its standard error kept in a file. The child is killed when this object goes away.
class GameProcess
{
public:
    /// Starts the game program (see `Program`) with `args`.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& stderrFile);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// The path of the game program: $SNOW_GAME, else app/snowcrowd of the build tree this test was built in;
    /// empty when neither names one.
    static std::string Program();

    /// The next line of standard output, or none when the output ended or `timeout` passed first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    /// Resident memory of the child now, from /proc. [Units: KiB; 0 when it cannot be read]
    long ResidentKiB() const;
    /// Whether the child is still running; reaps it when it has ended.
    bool StillRunning();
    /// Sends SIGKILL and reaps the child.
    void Kill();
    /// Waits for the child to end and answers its exit status (128 + signal when a signal ended it).
    int Wait();
    pid_t Pid() const { return m_pid; }
    bool Running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
    bool m_eof = false;
    int m_status = -1;
};

/// What a data folder's preference store holds now, read from a copy of its files with the sqlite3 command
/// line program, so the game's own files stay exactly as the killed process left them.
struct StoredProgress
{
    bool readable = false;
    int level = 1;
    int coins = 0;
    /// The owned outfits as stored (comma-separated ids) and the worn one; empty when never written.
    std::string outfits;
    std::string worn;
};
StoredProgress ReadStoredProgress(const std::filesystem::path& dataDir);
/// The ids of `progress.outfits`.
std::set<std::string> OwnedIds(const StoredProgress& progress);
/// Coins plus what the owned outfits cost: a purchase moves coins into an outfit, so this is what a kill
/// must never make fall.
long long Wealth(const StoredProgress& progress);

}  // namespace SnowSoak
