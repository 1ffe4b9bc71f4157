// Two copies of the game on one data folder: the second is kept out by the folder's lock, and even a
// writer that gets past it adds to the saved balance rather than writing back what it read earlier.
#include "engine/store/DataDirLock.h"
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>

using namespace Snow;
namespace fs = std::filesystem;

namespace
{

class SharedFolderTest : public ::testing::Test
{
protected:
    SharedFolderTest()
    {
        m_dir = fs::temp_directory_path() / ("snow-shared-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~SharedFolderTest() override { fs::remove_all(m_dir); }

    fs::path File() const { return m_dir / "prefs.sqlite3"; }
    void Raw(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    fs::path m_dir;
    LogCapture m_log;
};

}  // namespace

TEST_F(SharedFolderTest, ASecondHolderIsRefusedWithTheFolderAndTheHoldersProcess)
{
    DataDirLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(m_dir, false, error)) << error;

    DataDirLock second;
    EXPECT_FALSE(second.Acquire(m_dir, false, error));
    EXPECT_FALSE(second.Held());
    EXPECT_NE(error.find(m_dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("process " + std::to_string(::getpid())), std::string::npos) << error;
    EXPECT_NE(error.find("--wait"), std::string::npos) << error;

    first.Release();
    EXPECT_TRUE(second.Acquire(m_dir, false, error)) << error;
}

TEST_F(SharedFolderTest, AWaitingHolderGetsTheFolderOnceTheFirstLetsGo)
{
    DataDirLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire(m_dir, false, error)) << error;

    std::atomic<bool> waiting = false;
    std::atomic<bool> held = false;
    std::thread second(
        [&]
        {
            DataDirLock lock;
            std::string why;
            held = lock.Acquire(m_dir, true, why, [&] { waiting = true; });
        });
    while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(held);
    first.Release();
    second.join();
    EXPECT_TRUE(held);
}

// What one copy read and added must not undo what the other added in between.
TEST_F(SharedFolderTest, AnIncrementAddsToWhatTheFileHoldsNotToWhatWasReadBefore)
{
    auto mine = PreferenceStore::OpenFile(File());
    auto other = PreferenceStore::OpenFile(File());
    mine->SetInt("PLAYER_COIN_KEY", 100);
    EXPECT_EQ(mine->GetInt("PLAYER_COIN_KEY", 0), 100);
    EXPECT_EQ(other->AddInt("PLAYER_COIN_KEY", 400, 0, 0, INT_MAX), 500);
    EXPECT_EQ(mine->AddInt("PLAYER_COIN_KEY", 50, 0, 0, INT_MAX), 550);
    EXPECT_EQ(other->GetInt("PLAYER_COIN_KEY", 0), 550);
    EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt("PLAYER_COIN_KEY", 0), 550);
}

TEST_F(SharedFolderTest, AnIncrementReadsTheStoredValueAsAGetDoesAndHoldsWithinItsRange)
{
    struct Case
    {
        const char* stored;  // SQL of the stored value; null: no key
        int delta, lo, hi;
        int expected;
    };
    const Case cases[] = {
        {nullptr, 100, 0, INT_MAX, 100},         // absent: the default, 0
        {"41", 1, 1, 1000000, 42},
        {"-70", 100, 0, INT_MAX, 100},           // a negative balance reads as none
        {"2147483600", 1000, 0, INT_MAX, INT_MAX},
        {"1000000000000", 1, 1, 1000000, 1000000},  // beyond the range: held at its top
        {"'12'", 3, 0, INT_MAX, 15},             // a number stored as text
        {"7.9", 1, 0, INT_MAX, 8},               // a real gives its whole part
        {"'lots'", 5, 0, INT_MAX, 5},            // unreadable: the default
        {"NULL", 5, 0, INT_MAX, 5},
    };
    for (const Case& c : cases)
    {
        const std::string what = c.stored ? c.stored : "(absent)";
        {
            auto store = PreferenceStore::OpenFile(File());
            store->DeleteKey("K");
        }
        if (c.stored)
            Raw(std::string("INSERT OR REPLACE INTO prefs VALUES('K', ") + c.stored + ")");
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->AddInt("K", c.delta, 0, c.lo, c.hi), c.expected) << what;
        EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt("K", -1), c.expected) << what;
    }
}
