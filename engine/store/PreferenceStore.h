#pragma once

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Snow
{

/// A persistent key-value store of ints and strings on SQLite: one table `prefs(key TEXT PRIMARY KEY,
/// value)`, ints stored as SQLite integers and strings as text, WAL journal. Every set is its own committed
/// transaction, so a value whose set has returned survives the process being killed. Failures are logged
/// and never thrown.
///
/// A player's save is only ever moved aside when SQLite says it is not a database or is damaged. When the
/// file cannot be written (a full disk, a read-only folder, another program holding it) the store reads
/// what it can from it, keeps the changes in memory, reports `SaveProblem()` and writes them at the next
/// set, `Save()` or `RetrySave()` that finds the file writable again.
class PreferenceStore
{
public:
    /// Opens (or creates) the store file at `file`. A damaged file, or one holding a `prefs` of another
    /// layout (after its readable keys are carried over), is moved aside to `<name>.corrupt-<time>` with an
    /// error line and a fresh store is started.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, and the facade before a folder is opened).
    static std::unique_ptr<PreferenceStore> OpenMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int under `key`, or `defaultValue` when the key is absent. A number stored as text or as a real
    /// gives the whole number it says (7.9 gives 7), clamped to the int range; anything else (NULL, other
    /// text, a blob) gives the last good value read or set this run, else `defaultValue`, with a warning.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    /// Adds `delta` to the int under `key` (`defaultValue` when absent), the stored value and the sum both
    /// held within `lo`..`hi`, and answers the new value. The file adds to what it holds at that moment, so
    /// another writer's increment in between is kept, not overwritten.
    int AddInt(std::string_view key, int delta, int defaultValue, int lo = INT_MIN, int hi = INT_MAX);
    /// The string under `key`, or `defaultValue` when absent; a number gives its decimal text, NULL or a
    /// blob the last good value (else `defaultValue`) with a warning.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    /// One key of a `SetTogether` and the int or string it takes.
    struct Change
    {
        std::string key;
        std::variant<int, std::string> value;
    };
    /// Sets every key of `changes` in one committed transaction: a kill at any moment leaves the file with
    /// all of them or with none (a purchase must never take the coins without giving what was bought).
    void SetTogether(const std::vector<Change>& changes);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// Flushes: writes what is still waiting and folds the journal into the main file.
    void Save();
    /// Tries again to write the changes that could not be saved; cheap when there are none.
    void RetrySave();
    /// Writes what is still waiting and leaves the journal as it is. Each commit is already durable once it
    /// returns (the journal is synced at every commit), and a journal left behind by a killed process is
    /// replayed at the next open: for writes made every frame, where folding the journal into the main
    /// file each time would cost more than the frame.
    void Commit();

    /// Empty while progress is being saved; otherwise one short line on why it cannot be ("the disk is
    /// full").
    const std::string& SaveProblem() const { return m_saveProblem; }

#ifdef __EMSCRIPTEN__
    /// In a browser the store's folder lives in IndexedDB, copied there after every write: when the browser
    /// refuses a copy the player sees the same line as for a disk that refuses the file, until a later copy
    /// is kept. [Called by the page, through `PreferenceStoreWeb.cpp`]
    void BrowserCopyFailed(const std::string& reason);
    void BrowserCopyKept();
#endif

    /// The file behind the store; empty for a store in memory.
    const std::filesystem::path& File() const { return m_file; }
    bool InMemory() const { return m_file.empty(); }

private:
    struct Statements;
    struct Deleted
    {
    };
    using Value = std::variant<Deleted, long long, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    PreferenceStore(sqlite3* db, std::filesystem::path file, bool writable);
    void Attach(sqlite3* db, bool writable);
    void Set(std::string_view key, Value value);
    /// Writes the waiting changes in one transaction; false (with `m_saveProblem` set, every change still
    /// waiting) when the file refuses them.
    bool Flush();
    bool ReopenWritable();
    /// `AddInt` on a stored integer, done by the file itself; false when the file cannot take it that way.
    bool AddInFile(std::string_view key, int delta, int defaultValue, int lo, int hi, int& result);
    void ReportProblem(int code, const std::string& detail);
    /// Resets `stmt` after a write that answered `rc`; false, with the problem reported, when it failed.
    bool Settle(sqlite3_stmt* stmt, int rc);
    /// The stored value of `key` as this store sees it: waiting changes first, then the file.
    struct Raw;
    Raw Read(std::string_view key) const;
    void WarnOnce(std::string_view key, std::string_view what) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    bool m_writable = false;
    std::unique_ptr<Statements> m_statements;
    /// Changes the file has not taken yet, in the order of their keys.
    ValueMap m_pending;
    mutable ValueMap m_lastGood;
    mutable std::set<std::string, std::less<>> m_warned;
    std::string m_saveProblem;
    /// The file is there but could not be read: it is never written, so its progress is never replaced.
    bool m_unread = false;
};

}  // namespace Snow
