#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Snow
{

/// One program at a time holds a data folder: an exclusive lock on a file in it, held from `Acquire` until
/// the lock is destroyed (or the process ends, however it ends). A second copy of the game on the same
/// folder would read, add and write back the same progress as the first, and one of the two would be lost.
class DataDirLock
{
public:
    /// Name of the lock file inside the data folder.
    static constexpr const char* FileName = "snowcrowd.lock";

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// Takes the lock of `dataDir` (an existing folder). When another program holds it, waits for it with
    /// `wait` (calling `onWait` once before it blocks), else answers false at once; `error` then says who
    /// holds it or why the lock cannot be had. A folder that cannot be written and holds no lock file
    /// yet is answered true without a lock: no copy of the game can save there.
    bool Acquire(const std::filesystem::path& dataDir, bool wait, std::string& error,
                 const std::function<void()>& onWait = {});
    /// Gives the lock back; nothing when none is held.
    void Release();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace Snow
