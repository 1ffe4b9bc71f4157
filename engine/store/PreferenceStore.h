#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace Snow
{

/// A persistent key-value store of ints and strings on SQLite: one table `prefs(key TEXT PRIMARY KEY,
/// value)`, ints stored as SQLite integers and strings as text, WAL journal. Every set is its own committed
/// transaction, so a value whose set has returned survives the process being killed. Failures are logged
/// as errors and never thrown; a store that cannot be used keeps working in memory.
class PreferenceStore
{
public:
    /// Opens (or creates) the store file at `file`. A file that cannot be opened or is not a sound database
    /// is moved aside to `<name>.corrupt-<time>` with an error line and a fresh store is started; when even
    /// that fails, the store lives in memory for this run.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, and the fallback when no file can be used).
    static std::unique_ptr<PreferenceStore> OpenMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The int under `key`, or `defaultValue` when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when the key is absent or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// Flushes: every set is committed already; this also folds the journal into the main file.
    void Save();

    /// The file behind the store; empty for a store in memory.
    const std::filesystem::path& File() const { return m_file; }
    bool InMemory() const { return m_file.empty(); }

private:
    struct Statements;
    PreferenceStore(sqlite3* db, std::filesystem::path file);

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    std::unique_ptr<Statements> m_statements;
};

}  // namespace Snow
