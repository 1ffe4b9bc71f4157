#include "engine/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Snow
{

namespace
{

int OpenLockFile(const std::filesystem::path& dataDir)
{
    const std::filesystem::path file = dataDir / DataDirLock::FileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock is taken on a file opened for reading just as well.
    return fd >= 0 || (errno != EROFS && errno != EACCES) ? fd : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

// A folder nobody may write to cannot lose progress to a second copy: neither can save there.
bool Unwritable(const std::filesystem::path& dataDir)
{
    return ::access(dataDir.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
}

// The holder writes its process id into the file, so that the one refused can say who is in the way.
std::string Holder(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return {};
    std::string pid(text, static_cast<std::size_t>(n));
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

DataDirLock::~DataDirLock()
{
    Release();
}

bool DataDirLock::Acquire(const std::filesystem::path& dataDir, bool wait, std::string& error,
                          const std::function<void()>& onWait)
{
    Release();
    const int fd = OpenLockFile(dataDir);
    if (fd < 0 && Unwritable(dataDir))
        return true;
    if (fd < 0)
    {
        error = "cannot lock the data folder \"" + dataDir.string() + "\": " + std::strerror(errno);
        return false;
    }
    int rc = ::flock(fd, LOCK_EX | LOCK_NB);
    if (rc != 0 && errno == EWOULDBLOCK && wait)
    {
        if (onWait)
            onWait();
        do
            rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
    }
    if (rc != 0)
    {
        const int why = errno;
        if (why == EWOULDBLOCK)
        {
            const std::string pid = Holder(fd);
            error = "the data folder \"" + dataDir.string() + "\" is in use by another copy of snowcrowd" +
                    (pid.empty() ? std::string() : " (process " + pid + ")") +
                    "; close it, or start with --wait to wait for it";
        }
        else
            error = "cannot lock the data folder \"" + dataDir.string() + "\": " + std::strerror(why);
        ::close(fd);
        return false;
    }
    const std::string pid = std::to_string(::getpid());
    // Only a courtesy for the next one refused: the lock holds whether or not the number is written.
    const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    static_cast<void>(noted);
    m_fd = fd;
    return true;
}

void DataDirLock::Release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace Snow
