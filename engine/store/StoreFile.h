#pragma once

#include <filesystem>
#include <map>
#include <string>

struct sqlite3;

namespace Snow
{

/// Opening, checking and moving aside the SQLite file behind a `PreferenceStore`. Every call answers what
/// happened and never throws; SQLite codes are the primary ones (`SQLITE_FULL`, `SQLITE_NOTADB`, ...).
class StoreFile
{
public:
    /// A connection, or the reason there is none.
    struct Opened
    {
        sqlite3* db = nullptr;
        /// `SQLITE_OK` with a connection; otherwise why it failed.
        int code = 0;
        std::string reason;
    };

    /// Opens `file` for writing (creating it), in WAL mode with our table, and checks that it is sound.
    /// A file that only opens for reading answers `SQLITE_READONLY`.
    static Opened OpenWritable(const std::filesystem::path& file);
    /// Opens `file` for reading only; when its journal cannot be used, reads the main file as it stands.
    static Opened OpenReadOnly(const std::filesystem::path& file);
    /// A fresh store in memory with our table.
    static sqlite3* OpenMemory();

    /// Whether the code says the file is not a database or is damaged: the only failures that move a
    /// store aside.
    static bool IsCorruption(int code);
    /// One short line for the player on why saving failed ("the disk is full").
    static std::string Reason(int code, const std::string& detail);

    /// Whether `prefs` is our table: `key` as the primary key and `value`.
    static bool HasOwnLayout(sqlite3* db);
    /// The keys a `prefs` of another layout (a table or a view with `key` and `value` columns) still gives,
    /// integers as numbers and everything else readable as text; NULL and blobs are left out.
    struct Carried
    {
        std::map<std::string, long long> ints;
        std::map<std::string, std::string> texts;
        size_t Size() const { return ints.size() + texts.size(); }
    };
    static Carried ReadForeignKeys(sqlite3* db);

    /// Moves the store and its journal files to `<name>.corrupt-<time>`; answers the new name, empty when
    /// it could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& file);
};

}  // namespace Snow
