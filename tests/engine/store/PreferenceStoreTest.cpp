#include "engine/store/DataDir.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Snow;
namespace fs = std::filesystem;

namespace
{

class StoreTest : public ::testing::Test
{
protected:
    StoreTest()
    {
        m_dir = fs::temp_directory_path() / ("snow-store-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~StoreTest() override
    {
        PlayerPrefs::Close();
        fs::remove_all(m_dir);
    }

    fs::path File() const { return m_dir / "prefs.sqlite3"; }
    std::vector<fs::path> Aside() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
                !e.path().filename().string().ends_with("-wal") &&
                !e.path().filename().string().ends_with("-shm"))
                out.push_back(e.path());
        return out;
    }

    fs::path m_dir;
    LogCapture m_log;
};

// One text answer of a query on the raw file, as a player's `sqlite3 prefs.sqlite3 ...` would see it.
std::string RawQuery(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out += (out.empty() ? "" : "|") +
                       std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            sqlite3_finalize(stmt);
        }
        else
            out = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return out;
}

void RawExec(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A real store whose table pages were overwritten: the header still reads as a database.
std::string DamagedDatabase(const fs::path& scratch)
{
    {
        auto store = PreferenceStore::OpenFile(scratch);
        for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        store->Save();
    }
    std::string bytes = ReadFile(scratch);
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xff';
    fs::remove(scratch);
    return bytes;
}

}  // namespace

TEST_F(StoreTest, ValuesSurviveClosingAndReopening)
{
    {
        auto store = PreferenceStore::OpenFile(File());
        ASSERT_FALSE(store->InMemory());
        store->SetInt("PLAYER_COIN_KEY", 250);
        store->SetInt("PLAYER_COIN_KEY", 300);  // overwrites
        store->SetInt("NEGATIVE", -7);
        store->SetString("PLAYER_NAME_KEY", "Zoë 'the' \"skier\"; DROP TABLE prefs;");
        store->SetString("EMPTY", "");
        store->SetInt("GONE", 1);
        store->DeleteKey("GONE");
    }
    auto store = PreferenceStore::OpenFile(File());
    EXPECT_EQ(store->GetInt("PLAYER_COIN_KEY", 0), 300);
    EXPECT_EQ(store->GetInt("NEGATIVE", 0), -7);
    EXPECT_EQ(store->GetString("PLAYER_NAME_KEY", "You"), "Zoë 'the' \"skier\"; DROP TABLE prefs;");
    EXPECT_TRUE(store->HasKey("EMPTY"));
    EXPECT_EQ(store->GetString("EMPTY", "x"), "");
    EXPECT_FALSE(store->HasKey("GONE"));
    EXPECT_EQ(store->GetInt("GONE", 42), 42);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(store->SaveProblem(), "");
    // A number asked for as a string gives its digits; a name asked for as an int is not a number.
    EXPECT_EQ(store->GetString("PLAYER_COIN_KEY", "none"), "300");
    EXPECT_EQ(store->GetInt("PLAYER_NAME_KEY", 5), 5);
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1);
}

// Values a hand-edited or older save may hold, written straight into the table as another tool would.
TEST_F(StoreTest, ValuesOfTheWrongTypeAreReadForWhatTheySay)
{
    struct Case
    {
        const char* sql;  // the stored value, as SQL
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {"'7'", 7, false},           {"7.9", 7, false},       {"' 12 '", 12, false},
        {"'7.9'", 7, false},         {"'1e3'", 1000, false},  {"-3.5", -3, false},
        {"1000000000000", INT_MAX, false}, {"'-99999999999999999999'", INT_MIN, false},
        {"NULL", 4, true},           {"'seven'", 4, true},    {"''", 4, true},
        {"x'0102'", 4, true},        {"'nan'", 4, true},      {"9e999", 4, true},
    };
    PreferenceStore::OpenFile(File());
    for (const Case& c : cases)
    {
        m_log.Clear();
        RawQuery(File(), "SELECT 1");  // the file exists
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
            const std::string sql =
                std::string("INSERT OR REPLACE INTO prefs(key, value) VALUES('LEVEL', ") + c.sql + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
            sqlite3_close(db);
        }
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->GetInt("LEVEL", 4), c.expected) << c.sql;
        EXPECT_EQ(m_log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.sql;
        EXPECT_EQ(store->GetInt("LEVEL", 4), c.expected) << c.sql;  // warned once, not at every read
        EXPECT_LE(m_log.Count(LogLevel::Warning), 1) << c.sql;
    }
}

TEST_F(StoreTest, AValueThatTurnsUnreadableKeepsTheLastGoodOne)
{
    auto store = PreferenceStore::OpenFile(File());
    store->SetInt("PLAYER_MAP_LEVEL_KEY", 5);
    store->SetString("PLAYER_NAME_KEY", "Ana");
    EXPECT_EQ(store->GetInt("PLAYER_MAP_LEVEL_KEY", 1), 5);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = NULL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(store->GetInt("PLAYER_MAP_LEVEL_KEY", 1), 5);
    EXPECT_EQ(store->GetString("PLAYER_NAME_KEY", "You"), "Ana");
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 2);
}

TEST_F(StoreTest, TheFileIsOnePlainTableOfTypedValues)
{
    {
        auto store = PreferenceStore::OpenFile(File());
        store->SetInt("PLAYER_MAP_LEVEL_KEY", 3);
        store->SetString("PLAYER_NAME_KEY", "You");
        store->Save();
    }
    EXPECT_EQ(RawQuery(File(), "SELECT key || '=' || value || ':' || typeof(value) FROM prefs ORDER BY key"),
              "PLAYER_MAP_LEVEL_KEY=3:integer|PLAYER_NAME_KEY=You:text");
    EXPECT_EQ(RawQuery(File(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(RawQuery(File(), "SELECT name FROM sqlite_master WHERE type = 'table'"), "prefs");
}

TEST_F(StoreTest, ABrokenFileIsMovedAsideAndAFreshStoreStarts)
{
    const std::string cases[] = {
        "this is not a database at all\n",
        std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'),
        DamagedDatabase(m_dir / "damaged.sqlite3"),
    };
    for (const std::string& bytes : cases)
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_log.Clear();
        WriteFile(File(), bytes);
        {
            auto store = PreferenceStore::OpenFile(File());
            ASSERT_FALSE(store->InMemory());
            EXPECT_EQ(store->GetInt("PLAYER_MAP_LEVEL_KEY", 1), 1);
            store->SetInt("PLAYER_MAP_LEVEL_KEY", 2);
        }
        EXPECT_EQ(m_log.Count(LogLevel::Error), 1);
        ASSERT_FALSE(m_log.Lines().empty());
        EXPECT_NE(m_log.Lines().front().text.find("moved to"), std::string::npos);
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside.front()), bytes);  // the player's old file is kept as it was
        EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt("PLAYER_MAP_LEVEL_KEY", 1), 2);
    }
}

TEST_F(StoreTest, AFolderThatCannotHoldTheStoreKeepsChangesInMemory)
{
    WriteFile(m_dir / "blocker", "a file where a folder should be");
    auto store = PreferenceStore::OpenFile(m_dir / "blocker" / "prefs.sqlite3");
    EXPECT_NE(store->SaveProblem(), "");
    store->SetInt("A", 1);
    EXPECT_EQ(store->GetInt("A", 0), 1);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ReadFile(m_dir / "blocker"), "a file where a folder should be");
}

TEST_F(StoreTest, PlayerPrefsWorksInMemoryUntilOpened)
{
    PlayerPrefs::SetInt("PLAYER_COIN_KEY", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("PLAYER_COIN_KEY", 0), 5);
    EXPECT_TRUE(PlayerPrefs::Store().InMemory());

    PlayerPrefs::Open(m_dir / "nested" / "data");  // folders are made on the way
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAYER_COIN_KEY"));
    PlayerPrefs::SetString("PLAYER_NAME_KEY", "Ana");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAYER_NAME_KEY"));

    PlayerPrefs::Open(m_dir / "nested" / "data");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME_KEY", "You"), "Ana");
    PlayerPrefs::DeleteKey("PLAYER_NAME_KEY");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME_KEY", "You"), "You");
    EXPECT_TRUE(fs::exists(m_dir / "nested" / "data" / PlayerPrefs::FileName));
}

TEST(DefaultDataDir, FollowsTheBaseDirectoryRules)
{
    struct Case
    {
        std::optional<std::string> xdg;
        std::string home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/snowcrowd"},
        {std::nullopt, "/home/p", "/home/p/.local/share/snowcrowd"},
        {"", "/home/p", "/home/p/.local/share/snowcrowd"},
        {"relative/dir", "/home/p", "/home/p/.local/share/snowcrowd"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> keepXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> keepHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    for (const Case& c : cases)
    {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? *c.xdg : "(unset)");
    }
    keepXdg ? setenv("XDG_DATA_HOME", keepXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    keepHome ? setenv("HOME", keepHome->c_str(), 1) : unsetenv("HOME");
}

// Two copies of the game on one data folder: the second is kept out by the folder's lock, and even a
// writer that gets past it adds to the saved balance rather than writing back what it read earlier.
TEST_F(StoreTest, ASecondHolderIsRefusedWithTheFolderAndTheHoldersProcess)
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

TEST_F(StoreTest, AWaitingHolderGetsTheFolderOnceTheFirstLetsGo)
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
TEST_F(StoreTest, AnIncrementAddsToWhatTheFileHoldsNotToWhatWasReadBefore)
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

TEST_F(StoreTest, AnIncrementReadsTheStoredValueAsAGetDoesAndHoldsWithinItsRange)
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
            RawExec(File(), std::string("INSERT OR REPLACE INTO prefs VALUES('K', ") + c.stored + ")");
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->AddInt("K", c.delta, 0, c.lo, c.hi), c.expected) << what;
        EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt("K", -1), c.expected) << what;
    }
}
