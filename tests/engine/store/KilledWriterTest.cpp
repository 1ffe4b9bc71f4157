#include "engine/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

using namespace Snow;
namespace fs = std::filesystem;

namespace
{

// The child runs `step(store, i)` for i = 0, 1, ... and reports each index through the pipe once its step
// has returned.
[[noreturn]] void WriteForever(const fs::path& file, int reportFd,
                               const std::function<void(PreferenceStore&, int)>& step)
{
    auto store = PreferenceStore::OpenFile(file);
    for (int i = 0;; ++i)
    {
        step(*store, i);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
            _exit(2);
    }
}

// Reads reports until `enough` have come or the pipe closes; answers the highest index seen.
int ReadReports(int fd, int enough, int highest)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (highest < enough && std::chrono::steady_clock::now() < deadline)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0)
            continue;
        int value = 0;
        const ssize_t n = read(fd, &value, sizeof value);
        if (n != static_cast<ssize_t>(sizeof value))
            break;
        highest = std::max(highest, value);
    }
    return highest;
}

// Starts a writer child doing `step`, kills it with SIGKILL once it has reported `enough` steps, and answers
// the highest step reported, reports sent just before the kill included (those steps had returned).
int KillWriterAfter(const fs::path& file, int enough, const std::function<void(PreferenceStore&, int)>& step)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        close(fds[0]);
        WriteForever(file, fds[1], step);
    }
    close(fds[1]);
    int highest = ReadReports(fds[0], enough, -1);
    if (highest < enough)
        ADD_FAILURE() << "the writer made too little progress";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    highest = ReadReports(fds[0], 1 << 30, highest);
    close(fds[0]);
    return highest;
}

}  // namespace

TEST(PreferenceStore, AWriterKilledMidStreamLeavesASoundStoreWithEveryReturnedSet)
{
    const fs::path dir = fs::temp_directory_path() / ("snow-store-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite3";

    const int highest = KillWriterAfter(file, 400,
                                        [](PreferenceStore& store, int i)
                                        {
                                            store.SetInt("k" + std::to_string(i), i);
                                            store.SetString("last", std::to_string(i));
                                        });
    ASSERT_GE(highest, 400);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    auto store = PreferenceStore::OpenFile(file);
    ASSERT_FALSE(store->InMemory());
    int missing = 0;
    for (int i = 0; i <= highest; ++i) missing += store->GetInt("k" + std::to_string(i), -1) == i ? 0 : 1;
    EXPECT_EQ(missing, 0) << "of " << highest + 1 << " returned sets";
    EXPECT_GE(std::stoi(store->GetString("last", "-1")), highest);
    store.reset();
    fs::remove_all(dir);
}

TEST(PreferenceStore, AWriterKilledWhileSettingKeysTogetherLeavesAllOrNoneOfThem)
{
    const fs::path dir = fs::temp_directory_path() / ("snow-store-together-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite3";
    // Each step moves one unit from "spent" to "bought" (a purchase), so their sum never changes when every
    // step lands whole; a lone "bought" written alone would break the sum at once.
    constexpr int kTotal = 1'000'000;

    const int highest =
        KillWriterAfter(file, 300, [](PreferenceStore& store, int i)
                        { store.SetTogether({{"spent", kTotal - i - 1}, {"bought", std::to_string(i + 1)}}); });
    ASSERT_GE(highest, 300);

    auto store = PreferenceStore::OpenFile(file);
    const int bought = std::stoi(store->GetString("bought", "0"));
    EXPECT_EQ(store->GetInt("spent", kTotal) + bought, kTotal) << "one key of a step landed without the other";
    EXPECT_GE(bought, highest + 1) << "a step that had returned was lost";
    store.reset();
    fs::remove_all(dir);
}
