#include "engine/store/StoreFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace Snow
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* kSetupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);";

// Runs a statement that answers one text row, as the check pragmas do.
bool QueryText(sqlite3* db, const char* sql, std::string& out)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
    if (ok)
    {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    return ok;
}

StoreFile::Opened Fail(StoreFile::Opened& result, int code, std::string reason)
{
    sqlite3_close_v2(result.db);
    result.db = nullptr;
    result.code = code;
    result.reason = std::move(reason);
    return std::move(result);
}

// Opens `name` with `flags` and checks that its pages read; a failing check of a sound read is a damaged
// file, anything else is passed on as it came.
StoreFile::Opened OpenChecked(const std::string& name, int flags, const char* setupSql)
{
    StoreFile::Opened result;
    result.code = sqlite3_open_v2(name.c_str(), &result.db, flags, nullptr);
    if (result.code != SQLITE_OK)
        return Fail(result, result.code, result.db ? sqlite3_errmsg(result.db) : sqlite3_errstr(result.code));
    sqlite3_extended_result_codes(result.db, 0);
    // A second copy of the game holding the file briefly must not look like a broken store.
    sqlite3_busy_timeout(result.db, 2000);
    if (setupSql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(result.db, setupSql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK)
        {
            std::string reason = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            return Fail(result, rc, reason);
        }
    }
    std::string check;
    if (!QueryText(result.db, "PRAGMA quick_check", check))
        return Fail(result, sqlite3_errcode(result.db), sqlite3_errmsg(result.db));
    if (check != "ok")
    {
        std::replace(check.begin(), check.end(), '\n', ' ');
        return Fail(result, SQLITE_CORRUPT, "damaged: " + check.substr(0, 160));
    }
    result.code = SQLITE_OK;
    return result;
}

// A file URI for `path`, with the characters a URI gives meaning to escaped.
std::string FileUri(const fs::path& path)
{
    std::string uri = "file:";
    for (const char c : fs::absolute(path).string())
    {
        if (c == '?' || c == '#' || c == '%')
            uri += fmt::format("%{0:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri;
}

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

}  // namespace

StoreFile::Opened StoreFile::OpenWritable(const fs::path& file)
{
    Opened opened = OpenChecked(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kSetupSql);
    // A journal that cannot be made beside the file is a folder the game may not write.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!opened.db && opened.code == SQLITE_CANTOPEN && fs::is_directory(folder) &&
        ::access(folder.c_str(), W_OK) != 0)
        opened.code = SQLITE_READONLY;
    // SQLite quietly falls back to reading a file it may not write; such a store cannot save.
    if (opened.db && sqlite3_db_readonly(opened.db, "main") == 1)
        return Fail(opened, SQLITE_READONLY, "the file is read-only");
    return opened;
}

StoreFile::Opened StoreFile::OpenReadOnly(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
    {
        Opened none;
        none.code = SQLITE_CANTOPEN;
        none.reason = "there is no file to read";
        return none;
    }
    Opened opened = OpenChecked(file.string(), SQLITE_OPEN_READONLY, nullptr);
    if (opened.db)
        return opened;
    // Reading a WAL store needs its shared-memory file; where none can be made (a read-only folder), the
    // main file still holds everything up to the last flush.
    Opened immutable =
        OpenChecked(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    return immutable.db ? std::move(immutable) : std::move(opened);
}

sqlite3* StoreFile::OpenMemory()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK)
        sqlite3_exec(db, kSetupSql, nullptr, nullptr, nullptr);
    return db;
}

bool StoreFile::IsCorruption(int code)
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string StoreFile::Reason(int code, const std::string& detail)
{
    switch (code)
    {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the save folder is read-only";
        case SQLITE_CANTOPEN:
            return "the save file cannot be created or opened";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the save file";
        case SQLITE_IOERR:
            return "the disk reported an error";
        default:
            return detail.empty() ? std::string(sqlite3_errstr(code)) : detail;
    }
}

bool StoreFile::HasOwnLayout(sqlite3* db)
{
    std::string type;
    if (!QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", type) || type != "table")
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    std::vector<std::pair<std::string, int>> columns;
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const unsigned char* name = sqlite3_column_text(stmt, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(stmt, 5));
    }
    sqlite3_finalize(stmt);
    const std::vector<std::pair<std::string, int>> ours = {{"key", 1}, {"value", 0}};
    return columns == ours;
}

StoreFile::Carried StoreFile::ReadForeignKeys(sqlite3* db)
{
    Carried carried;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
        return carried;
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        if (!key)
            continue;
        const std::string name(reinterpret_cast<const char*>(key));
        const int type = sqlite3_column_type(stmt, 1);
        // Without a primary key a name may come twice: the last row, the latest written, wins.
        carried.ints.erase(name);
        carried.texts.erase(name);
        if (type == SQLITE_INTEGER)
            carried.ints[name] = sqlite3_column_int64(stmt, 1);
        else if (type == SQLITE_TEXT || type == SQLITE_FLOAT)
            carried.texts[name] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    return carried;
}

fs::path StoreFile::MoveAside(const fs::path& file)
{
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec)
        return {};
    for (const char* suffix : {"-wal", "-shm"})
    {
        const fs::path journal = file.string() + suffix;
        if (fs::exists(journal, ec))
            fs::rename(journal, aside.string() + suffix, ec);
    }
    return aside;
}

}  // namespace Snow
