#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

namespace Snow
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* kSetupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);";

struct OpenResult
{
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string reason;
};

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

OpenResult TryOpen(const std::string& name)
{
    OpenResult result;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    result.code = sqlite3_open_v2(name.c_str(), &result.db, flags, nullptr);
    auto fail = [&](int code, std::string reason)
    {
        result.code = code;
        result.reason = std::move(reason);
        sqlite3_close_v2(result.db);
        result.db = nullptr;
        return result;
    };
    if (result.code != SQLITE_OK)
        return fail(result.code, result.db ? sqlite3_errmsg(result.db) : sqlite3_errstr(result.code));
    sqlite3_extended_result_codes(result.db, 0);
    // A second copy of the game holding the file briefly must not look like a broken store.
    sqlite3_busy_timeout(result.db, 2000);
    char* error = nullptr;
    const int rc = sqlite3_exec(result.db, kSetupSql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK)
    {
        std::string reason = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        return fail(rc, reason);
    }
    std::string check;
    if (!QueryText(result.db, "PRAGMA quick_check", check))
        return fail(sqlite3_errcode(result.db), sqlite3_errmsg(result.db));
    if (check != "ok")
    {
        std::replace(check.begin(), check.end(), '\n', ' ');
        return fail(SQLITE_CORRUPT, "damaged: " + check.substr(0, 160));
    }
    return result;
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

// Moves the store and its journal files aside; answers the new name of the store, empty on failure.
fs::path MoveAside(const fs::path& file)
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

}  // namespace

struct PreferenceStore::Statements
{
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Statements()
    {
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(remove);
    }
};

namespace
{

// Binds `key` and steps `stmt`, which is left ready for the next use by the caller's reset.
void BindKey(sqlite3_stmt* stmt, std::string_view key)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // An empty view may have no data at all, which SQLite would bind as NULL rather than "".
    sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const fs::path& file)
{
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);

    OpenResult opened = TryOpen(file.string());
    if (!opened.db && opened.code != SQLITE_BUSY && opened.code != SQLITE_LOCKED && fs::exists(file, ec))
    {
        const fs::path aside = MoveAside(file);
        if (!aside.empty())
        {
            Log::Error(
                "[PlayerPrefs] - Store \"{0}\" could not be opened ({1}); it was moved to \"{2}\" and a "
                "fresh "
                "store was started.",
                file.string(), opened.reason, aside.string());
            opened = TryOpen(file.string());
        }
    }
    if (!opened.db)
    {
        Log::Error(
            "[PlayerPrefs] - Store \"{0}\" could not be opened ({1}); preferences are kept in memory for "
            "this run.",
            file.string(), opened.reason);
        return OpenMemory();
    }
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(opened.db, file));
    if (!store->m_statements)
        return OpenMemory();
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenMemory()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, kSetupSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("[PlayerPrefs] - The store in memory could not be made: {0}", sqlite3_errmsg(db));
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, {}));
}

PreferenceStore::PreferenceStore(sqlite3* db, fs::path file) : m_db(db), m_file(std::move(file))
{
    auto statements = std::make_unique<Statements>();
    const bool ok =
        sqlite3_prepare_v3(m_db, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &statements->get, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(m_db,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &statements->set, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(m_db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &statements->remove, nullptr) == SQLITE_OK;
    if (ok)
        m_statements = std::move(statements);
    else
        Log::Error("[PlayerPrefs] - Store \"{0}\" is unusable: {1}", m_file.string(), sqlite3_errmsg(m_db));
}

PreferenceStore::~PreferenceStore()
{
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    if (!m_statements)
        return defaultValue;
    sqlite3_stmt* stmt = m_statements->get;
    BindKey(stmt, key);
    int value = defaultValue;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
    {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 0);
        value = static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
    }
    sqlite3_reset(stmt);
    return value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::string value(defaultValue);
    if (!m_statements)
        return value;
    sqlite3_stmt* stmt = m_statements->get;
    BindKey(stmt, key);
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        value.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_reset(stmt);
    return value;
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    if (!m_statements)
        return false;
    sqlite3_stmt* stmt = m_statements->get;
    BindKey(stmt, key);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_reset(stmt);
    return found;
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    if (!m_statements)
        return;
    sqlite3_stmt* stmt = m_statements->set;
    BindKey(stmt, key);
    sqlite3_bind_int64(stmt, 2, value);
    // Outside an explicit transaction each statement commits on its own: when this returns, it is on disk.
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Log::Error("[PlayerPrefs] - Could not save \"{0}\": {1}", key, sqlite3_errmsg(m_db));
    sqlite3_reset(stmt);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    if (!m_statements)
        return;
    sqlite3_stmt* stmt = m_statements->set;
    BindKey(stmt, key);
    sqlite3_bind_text(stmt, 2, value.data() ? value.data() : "", static_cast<int>(value.size()),
                      SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Log::Error("[PlayerPrefs] - Could not save \"{0}\": {1}", key, sqlite3_errmsg(m_db));
    sqlite3_reset(stmt);
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    if (!m_statements)
        return;
    sqlite3_stmt* stmt = m_statements->remove;
    BindKey(stmt, key);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Log::Error("[PlayerPrefs] - Could not delete \"{0}\": {1}", key, sqlite3_errmsg(m_db));
    sqlite3_reset(stmt);
}

void PreferenceStore::Save()
{
    if (!m_db || InMemory())
        return;
    // Folding the journal into the main file lets plain tools read the store; a busy reader only delays it.
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Error("[PlayerPrefs] - Could not flush \"{0}\": {1}", m_file.string(), sqlite3_errmsg(m_db));
}

}  // namespace Snow
