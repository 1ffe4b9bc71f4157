// A player's save when the disk or the folder refuses writes, and when the file is not laid out as ours.
// Real files and real SQLite: a small tmpfs stands for the full disk and the read-only folder; where this
// test may not mount one, a VFS that refuses writes stands in for the full disk.
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Snow;
namespace fs = std::filesystem;

namespace
{

constexpr const char* kLevel = "PLAYER_MAP_LEVEL_KEY";

// A VFS over the default one whose files refuse every write while `full` is set (a disk with no space), and
// which opens no file at all while `denied` is set (a save owned by another user, which this one may neither
// read nor write: a test run as root could still read a file of mode 600).
struct RefusingVfs
{
    static inline bool full = false;
    static inline bool denied = false;
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};

    struct File
    {
        sqlite3_file head;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static void Install()
    {
        if (base)
            return;
        base = sqlite3_vfs_find(nullptr);
        vfs = *base;
        vfs.zName = "snow-refusing";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out)
        {
            File* file = reinterpret_cast<File*>(f);
            if (denied)
            {
                file->head.pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
            file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
            const int rc = base->xOpen(base, name, file->real, flags, out);
            if (rc != SQLITE_OK)
            {
                file->head.pMethods = nullptr;
                return rc;
            }
            methods = *file->real->pMethods;
            methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
            methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at)
            { return Real(f)->pMethods->xRead(Real(f), b, n, at); };
            methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at)
            { return full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, at); };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size)
            { return full ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size); };
            methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size)
            { return Real(f)->pMethods->xFileSize(Real(f), size); };
            methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* out)
            { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); };
            methods.xFileControl = [](sqlite3_file* f, int op, void* arg)
            { return Real(f)->pMethods->xFileControl(Real(f), op, arg); };
            methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f)
            { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
            methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int extend, void volatile** out)
            { return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, out); };
            methods.xShmLock = [](sqlite3_file* f, int at, int n, int flags)
            { return Real(f)->pMethods->xShmLock(Real(f), at, n, flags); };
            methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            methods.xShmUnmap = [](sqlite3_file* f, int del)
            { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
            methods.xFetch = nullptr;
            methods.xUnfetch = nullptr;
            methods.iVersion = 2;
            file->head.pMethods = &methods;
            return SQLITE_OK;
        };
        sqlite3_vfs_register(&vfs, 1);
    }
    static void Remove()
    {
        if (base)
            sqlite3_vfs_register(base, 1);
        sqlite3_vfs_unregister(&vfs);
        base = nullptr;
        full = false;
        denied = false;
    }
};

class UnwritableStoreTest : public ::testing::Test
{
protected:
    UnwritableStoreTest()
    {
        m_dir = fs::temp_directory_path() / ("snow-unwritable-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~UnwritableStoreTest() override
    {
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        RefusingVfs::Remove();
        fs::remove_all(m_dir);
    }

    // A 1 MiB tmpfs over the test folder; false where this process may not mount (or SNOW_TEST_NO_MOUNT
    // asks to try the stand-in).
    bool MountSmallDisk()
    {
        if (std::getenv("SNOW_TEST_NO_MOUNT"))
            return false;
        m_mounted = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
        return m_mounted;
    }
    void Remount(bool readOnly)
    {
        ASSERT_EQ(::mount("tmpfs", m_dir.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                          "size=1m"),
                  0)
            << std::strerror(errno);
    }
    // Writes until the disk says no, as `dd if=/dev/zero of=filler` would.
    void FillDisk()
    {
        std::ofstream filler(m_dir / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        for (int i = 0; i < 4096 && filler.write(block.data(), block.size()); ++i) filler.flush();
    }

    fs::path File() const { return m_dir / "prefs.sqlite3"; }
    void SaveLevel5()
    {
        auto store = PreferenceStore::OpenFile(File());
        store->SetInt(kLevel, 5);
        store->Save();
        ASSERT_EQ(store->SaveProblem(), "");
    }
    std::string LogText() const
    {
        std::string text;
        for (const LogCapture::Line& line : m_log.Lines()) text += line.text + "\n";
        return text;
    }
    int MovedAside() const
    {
        int n = 0;
        for (const auto& e : fs::directory_iterator(m_dir))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos;
        return n;
    }

    fs::path m_dir;
    bool m_mounted = false;
    LogCapture m_log;
};

}  // namespace

TEST_F(UnwritableStoreTest, AFullDiskKeepsTheSaveAndWritesOnceThereIsSpace)
{
    const bool tmpfs = MountSmallDisk();
    if (!tmpfs)
        RefusingVfs::Install();
    SaveLevel5();
    auto fill = [&] { tmpfs ? FillDisk() : void(RefusingVfs::full = true); };
    auto free = [&] { tmpfs ? void(fs::remove(m_dir / "filler")) : void(RefusingVfs::full = false); };

    // The disk fills while the game runs: the win is kept in memory and written when space returns.
    {
        auto store = PreferenceStore::OpenFile(File());
        fill();
        store->SetInt(kLevel, 6);
        EXPECT_EQ(store->SaveProblem(), "the disk is full");
        EXPECT_EQ(store->GetInt(kLevel, 1), 6);
        free();
        store->RetrySave();
        EXPECT_EQ(store->SaveProblem(), "");
    }
    EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt(kLevel, 1), 6);

    // The game starts on a full disk and the player quits before space returns: nothing is lost.
    {
        auto store = PreferenceStore::OpenFile(File());
        store->SetInt(kLevel, 5);
        store->Save();
    }
    fill();
    {
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->GetInt(kLevel, 1), 5);
        store->SetInt(kLevel, 6);
        EXPECT_NE(store->SaveProblem(), "");
        EXPECT_EQ(store->GetInt(kLevel, 1), 6);
    }
    free();
    EXPECT_EQ(MovedAside(), 0);
    auto store = PreferenceStore::OpenFile(File());
    EXPECT_EQ(store->GetInt(kLevel, 1), 5);
    EXPECT_EQ(store->SaveProblem(), "");
}

TEST_F(UnwritableStoreTest, AReadOnlyFolderIsPlayedFromAndSavedToOnceWritable)
{
    if (!MountSmallDisk())
        GTEST_SKIP() << "this process may not mount a tmpfs to make a read-only folder";
    SaveLevel5();
    Remount(true);
    {
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->GetInt(kLevel, 1), 5);
        EXPECT_EQ(store->SaveProblem(), "the save folder is read-only");
        store->SetInt(kLevel, 6);
        EXPECT_EQ(store->GetInt(kLevel, 1), 6);
        EXPECT_NE(store->SaveProblem(), "");
    }
    Remount(false);
    EXPECT_EQ(MovedAside(), 0);
    EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt(kLevel, 1), 5);

    // Permission returns while the game runs: the waiting change is written.
    Remount(true);
    auto store = PreferenceStore::OpenFile(File());
    store->SetInt(kLevel, 7);
    Remount(false);
    store->RetrySave();
    EXPECT_EQ(store->SaveProblem(), "");
    store.reset();
    EXPECT_EQ(PreferenceStore::OpenFile(File())->GetInt(kLevel, 1), 7);
}

TEST_F(UnwritableStoreTest, ATableOfAnotherLayoutIsCarriedOverAndMovedAside)
{
    struct Case
    {
        const char* sql;
        int level;  // what the carried-over store answers
    };
    const Case cases[] = {
        {"CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES(1, 2, 3);", 1},
        {"CREATE TABLE prefs(key, value); INSERT INTO prefs VALUES('PLAYER_MAP_LEVEL_KEY', 3), "
         "('PLAYER_MAP_LEVEL_KEY', '7'), ('PLAYER_NAME_KEY', 'Ana');",
         7},
        {"CREATE VIEW prefs AS SELECT 'PLAYER_MAP_LEVEL_KEY' AS key, 9 AS value;", 9},
    };
    for (const Case& c : cases)
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_log.Clear();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        sqlite3_close(db);
        {
            auto store = PreferenceStore::OpenFile(File());
            EXPECT_EQ(store->GetInt(kLevel, 1), c.level) << c.sql;
            EXPECT_EQ(store->SaveProblem(), "") << c.sql;
            store->SetInt("PLAYER_COIN_KEY", 40);
        }
        EXPECT_EQ(MovedAside(), 1) << c.sql;
        EXPECT_EQ(m_log.Count(LogLevel::Error), 1) << c.sql;
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->GetInt(kLevel, 1), c.level) << c.sql;
        EXPECT_EQ(store->GetInt("PLAYER_COIN_KEY", 0), 40) << c.sql;
        EXPECT_EQ(m_log.Count(LogLevel::Error), 1) << c.sql;  // the second start is a plain one
    }
}

// Progress the game never saw must survive the run that could not see it, even once the file opens.
TEST_F(UnwritableStoreTest, ASaveThatCouldNotBeReadIsNeverWrittenOver)
{
    {
        auto store = PreferenceStore::OpenFile(File());
        store->SetInt(kLevel, 101);
        store->Save();
    }
    RefusingVfs::Install();
    RefusingVfs::denied = true;
    {
        auto store = PreferenceStore::OpenFile(File());
        EXPECT_EQ(store->GetInt(kLevel, 1), 1);
        EXPECT_NE(store->SaveProblem().find("cannot be read"), std::string::npos) << store->SaveProblem();
        EXPECT_NE(LogText().find("neither written nor read"), std::string::npos) << LogText();
        EXPECT_EQ(LogText().find("read from it as it stands"), std::string::npos) << LogText();
        store->SetInt(kLevel, 31);
        store->AddInt("PLAYER_COIN_KEY", 500, 0);
        EXPECT_EQ(store->GetInt(kLevel, 1), 31) << "the run goes on from what it has";

        RefusingVfs::denied = false;  // the owner lets the file go while the game still runs
        store->RetrySave();
        store->Save();
        EXPECT_NE(store->SaveProblem(), "");
    }
    EXPECT_EQ(MovedAside(), 0);
    auto store = PreferenceStore::OpenFile(File());
    EXPECT_EQ(store->GetInt(kLevel, 1), 101);
    EXPECT_FALSE(store->HasKey("PLAYER_COIN_KEY"));
}
