#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/PreferenceStoreWeb.h"
#endif

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace Snow
{

namespace fs = std::filesystem;

struct PreferenceStore::Statements
{
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* add = nullptr;

    ~Statements()
    {
        sqlite3_finalize(add);
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(remove);
    }
};

// One lookup's result before conversion, so that GetInt and GetString can each decide what a
// stored kind is worth to them.
struct PreferenceStore::Raw
{
    enum class Kind
    {
        Absent,
        Integer,
        Real,
        Text,
        Unreadable,
    };
    Kind kind = Kind::Absent;
    long long integer = 0;
    double real = 0.0;
    /// The text, or SQLite's text form of a real, or what an unreadable value is ("NULL").
    std::string text;
};

namespace
{

// Binds `key` to the first parameter of `stmt` after resetting it.
void BindKey(sqlite3_stmt* stmt, std::string_view key)
{
    // A reset keeps the old bindings, and SQLite refuses to bind while a statement is mid-step, so
    // both calls come first. The key is bound without a copy and must stay alive until the step is
    // done.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // An empty view may have no data at all, which SQLite would bind as NULL rather than "".
    sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

// Saturates instead of wrapping: 3000000000 gives 2147483647.
int ClampToInt(long long v)
{
    return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}

// Drops the fraction toward zero: 7.9 gives 7 and -7.9 gives -7. NaN and the infinities give none,
// which sends GetInt to its fallback.
std::optional<long long> WholeOfReal(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Beyond these the cast is undefined; the int clamp makes them INT_MIN or INT_MAX anyway.
    if (v >= 9.2e18)
        return LLONG_MAX;
    if (v <= -9.2e18)
        return LLONG_MIN;
    return static_cast<long long>(std::trunc(v));
}

// The whole number a stored text says ("7", " 12 ", "7.9", "1e3"); none for anything else.
std::optional<long long> WholeOfText(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    long long whole = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a leading '-' but no '+', so a plus is stepped over. Stopping before the
    // end means the text is not plain digits: "7.9" stops at the dot and goes on to strtod.
    const auto [at, ec] = std::from_chars(text.data() + (text.front() == '+' ? 1 : 0), end, whole);
    if (at == end && ec == std::errc())
        return whole;
    // All digits, but too many for 64 bits: the sign picks the limit.
    if (at == end && ec == std::errc::result_out_of_range)
        return text.front() == '-' ? LLONG_MIN : LLONG_MAX;
    // strtod needs a terminated string, which a view does not promise. "1e3" gives 1000, "12abc"
    // stops early and gives none, and "1e999" becomes infinity, which WholeOfReal turns into none.
    const std::string copy(text);
    char* stop = nullptr;
    const double real = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size())
        return std::nullopt;
    return WholeOfReal(real);
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const fs::path& file)
{
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);

    StoreFile::Opened opened = StoreFile::OpenWritable(file);
    if (!opened.db && StoreFile::IsCorruption(opened.code) && fs::exists(file, ec))
    {
        const fs::path aside = StoreFile::MoveAside(file);
        if (!aside.empty())
        {
            Log::Error(
                "[PlayerPrefs] - Store \"{0}\" could not be opened ({1}); it was moved to \"{2}\" and a "
                "fresh store was started.",
                file.string(), opened.reason, aside.string());
            opened = StoreFile::OpenWritable(file);
        }
    }

    if (opened.db && !StoreFile::HasOwnLayout(opened.db))
    {
        // Not our table: what it still gives is carried into a fresh store, and the file itself is kept.
        const StoreFile::Carried carried = StoreFile::ReadForeignKeys(opened.db);
        sqlite3_close_v2(opened.db);
        opened = {};
        const fs::path aside = StoreFile::MoveAside(file);
        std::unique_ptr<PreferenceStore> store;
        if (!aside.empty())
        {
            Log::Error(
                "[PlayerPrefs] - Store \"{0}\" holds a \"prefs\" of another layout; its {1} readable keys "
                "were carried over and it was moved to \"{2}\".",
                file.string(), carried.Size(), aside.string());
            opened = StoreFile::OpenWritable(file);
        }
        if (opened.db)
            store.reset(new PreferenceStore(opened.db, file, true));
        else
        {
            store.reset(new PreferenceStore(StoreFile::OpenMemory(), file, false));
            store->ReportProblem(aside.empty() ? SQLITE_PERM : opened.code,
                                 aside.empty() ? "a table of another layout cannot be moved aside" : opened.reason);
        }
        for (const auto& [key, v] : carried.ints) store->m_pending[key] = v;
        for (const auto& [key, v] : carried.texts) store->m_pending[key] = v;
        store->Flush();
        return store;
    }
    if (opened.db)
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(opened.db, file, true));

    // Anything but a damaged file is the disk or the folder refusing for now: the save stays as it is, the
    // game plays from what can be read, and the changes wait for the file to take them.
    StoreFile::Opened readable = StoreFile::OpenReadOnly(file);
    auto store = std::unique_ptr<PreferenceStore>(
        new PreferenceStore(readable.db ? readable.db : StoreFile::OpenMemory(), file, false));
    // A save that is there but could not be read holds progress this run never saw: writing this run's
    // fresh start into it later, once it opens, would wipe that progress out.
    // A folder that may not even be looked into may hold one too.
    const fs::file_status there = fs::symlink_status(file, ec);
    const bool nothingThere = ec ? (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
                                 : there.type() == fs::file_type::not_found;
    store->m_unread = !readable.db && !nothingThere;
    if (store->m_unread)
    {
        Log::Error(
            "[PlayerPrefs] - Store \"{0}\" can be neither written nor read ({1}); it is left as it is and "
            "nothing of this run is saved.",
            file.string(), opened.reason);
        store->m_saveProblem = "the save file cannot be read, so it is left as it is";
        return store;
    }
    if (readable.db)
        Log::Error("[PlayerPrefs] - Store \"{0}\" cannot be written ({1}); progress is read from it as it stands "
                   "and saved once it can be.",
                   file.string(), opened.reason);
    else
        Log::Error("[PlayerPrefs] - Store \"{0}\" cannot be made ({1}); progress starts afresh and is saved once "
                   "it can be.",
                   file.string(), opened.reason);
    store->m_saveProblem = StoreFile::Reason(opened.code, opened.reason);
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenMemory()
{
    sqlite3* db = StoreFile::OpenMemory();
    if (!db)
        Log::Error("[PlayerPrefs] - The store in memory could not be made.");
    // The empty path tells ReopenWritable that there is no file to try. With a null db Attach
    // leaves the store unwritable, and changes live in m_pending alone.
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(db, {}, true));
}

PreferenceStore::PreferenceStore(sqlite3* db, fs::path file, bool writable) : m_file(std::move(file))
{
    Attach(db, writable);
}

PreferenceStore::~PreferenceStore()
{
    // Finalized first so that the close takes effect at once; sqlite3_close_v2 would otherwise
    // keep the connection alive until its last statement is gone.
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

void PreferenceStore::Attach(sqlite3* db, bool writable)
{
    m_statements.reset();
    sqlite3_close_v2(m_db);
    m_db = db;
    m_writable = writable && db;
    auto statements = std::make_unique<Statements>();
    auto prepare = [db](const char* sql, sqlite3_stmt*& out)
    { return db && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK; };
    // Each statement on its own: a read-only file of another layout may still answer reads.
    prepare("SELECT value FROM prefs WHERE key = ?1", statements->get);
    prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            statements->set);
    prepare("DELETE FROM prefs WHERE key = ?1", statements->remove);
    // The sum is made by the file from what it holds when the write lock is taken, so two copies of the
    // game adding to one balance both count. A value stored as text or a real is left to `AddInt`'s reading.
    prepare("INSERT INTO prefs(key, value) VALUES(?1, ?5) ON CONFLICT(key) DO UPDATE SET value = "
            "MIN(MAX(MIN(MAX(value, ?3), ?4) + ?2, ?3), ?4) WHERE typeof(value) = 'integer' RETURNING value",
            statements->add);
    if (m_writable && (!statements->get || !statements->set || !statements->remove))
    {
        Log::Error("[PlayerPrefs] - Store \"{0}\" is unusable: {1}", m_file.string(), sqlite3_errmsg(db));
        m_writable = false;
    }
    m_statements = std::move(statements);
}

PreferenceStore::Raw PreferenceStore::Read(std::string_view key) const
{
    Raw raw;
    // A waiting Deleted matches neither branch below, so raw stays Absent even while the row is
    // still in the table.
    if (const auto it = m_pending.find(key); it != m_pending.end())
    {
        if (const long long* v = std::get_if<long long>(&it->second))
            raw = {Raw::Kind::Integer, *v, 0.0, {}};
        else if (const std::string* s = std::get_if<std::string>(&it->second))
            raw = {Raw::Kind::Text, 0, 0.0, *s};
        return raw;
    }
    sqlite3_stmt* stmt = m_statements ? m_statements->get : nullptr;
    if (!stmt)
        return raw;
    BindKey(stmt, key);
    if (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const auto text = [stmt]
        {
            // The text is asked for before its length, because the call may convert the value (a
            // real into text) and the length must be that of the result.
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        };
        // The type is read before text() runs, since SQLite leaves it undefined after a
        // conversion.
        switch (sqlite3_column_type(stmt, 0))
        {
            case SQLITE_INTEGER:
                raw = {Raw::Kind::Integer, sqlite3_column_int64(stmt, 0), 0.0, {}};
                break;
            case SQLITE_FLOAT:
                raw = {Raw::Kind::Real, 0, sqlite3_column_double(stmt, 0), {}};
                raw.text = text();
                break;
            case SQLITE_TEXT:
                raw = {Raw::Kind::Text, 0, 0.0, text()};
                break;
            case SQLITE_NULL:
                raw = {Raw::Kind::Unreadable, 0, 0.0, "NULL"};
                break;
            default:
                raw = {Raw::Kind::Unreadable, 0, 0.0, "a blob"};
                break;
        }
    }
    // Left mid-row, the SELECT would hold its read transaction open and could keep the checkpoint
    // in Save from finishing.
    sqlite3_reset(stmt);
    return raw;
}

void PreferenceStore::WarnOnce(std::string_view key, std::string_view what) const
{
    // The key and the complaint together form the entry, so another bad value under the same key
    // warns again while a repeat does not.
    if (m_warned.emplace(std::string(key) + '\n' + std::string(what)).second)
        Log::Warning("[PlayerPrefs] - \"{0}\" holds {1}, which cannot be read as its value; the last good "
                     "value is used.",
                     key, what);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    const Raw raw = Read(key);
    std::optional<long long> whole;
    switch (raw.kind)
    {
        case Raw::Kind::Absent:
            return defaultValue;
        case Raw::Kind::Integer:
            whole = raw.integer;
            break;
        case Raw::Kind::Real:
            whole = WholeOfReal(raw.real);
            break;
        case Raw::Kind::Text:
            whole = WholeOfText(raw.text);
            break;
        case Raw::Kind::Unreadable:
            break;
    }
    if (whole)
    {
        m_lastGood.insert_or_assign(std::string(key), *whole);
        return ClampToInt(*whole);
    }
    WarnOnce(key, raw.kind == Raw::Kind::Unreadable ? raw.text : fmt::format("\"{0}\"", raw.text.substr(0, 40)));
    const auto it = m_lastGood.find(key);
    const long long* last = it != m_lastGood.end() ? std::get_if<long long>(&it->second) : nullptr;
    return last ? ClampToInt(*last) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Raw raw = Read(key);
    switch (raw.kind)
    {
        case Raw::Kind::Absent:
            return std::string(defaultValue);
        case Raw::Kind::Integer:
            return std::to_string(raw.integer);
        case Raw::Kind::Real:
        case Raw::Kind::Text:
            m_lastGood.insert_or_assign(std::string(key), raw.text);
            return raw.text;
        case Raw::Kind::Unreadable:
            break;
    }
    // Only a NULL or a blob gets here, and only a last good text can stand in for it; an integer
    // kept by GetInt gives way to the default.
    WarnOnce(key, raw.text);
    const auto it = m_lastGood.find(key);
    const std::string* last = it != m_lastGood.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return last ? *last : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    // A waiting delete counts as absent at once, while a row holding NULL or a blob counts as
    // present.
    return Read(key).kind != Raw::Kind::Absent;
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    Set(key, static_cast<long long>(value));
}

int PreferenceStore::AddInt(std::string_view key, int delta, int defaultValue, int lo, int hi)
{
    int result = 0;
    if (AddInFile(key, delta, defaultValue, lo, hi, result))
    {
        m_lastGood.insert_or_assign(std::string(key), static_cast<long long>(result));
        return result;
    }
    // A change still waiting, a file that refuses writes, or a value stored as something else than an
    // integer: then the sum is taken here, from what this store reads.
    const long long held = std::clamp(GetInt(key, defaultValue), lo, hi);
    result = static_cast<int>(std::clamp(held + delta, static_cast<long long>(lo), static_cast<long long>(hi)));
    SetInt(key, result);
    return result;
}

bool PreferenceStore::AddInFile(std::string_view key, int delta, int defaultValue, int lo, int hi, int& result)
{
    if (m_pending.count(key) > 0 || (!m_pending.empty() && !Flush()) || (!m_writable && !ReopenWritable()))
        return false;
    sqlite3_stmt* stmt = m_statements->add;
    if (!stmt)
        return false;
    const long long fresh =
        std::clamp<long long>(static_cast<long long>(std::clamp(defaultValue, lo, hi)) + delta, lo, hi);
    BindKey(stmt, key);
    sqlite3_bind_int64(stmt, 2, delta);
    sqlite3_bind_int64(stmt, 3, lo);
    sqlite3_bind_int64(stmt, 4, hi);
    sqlite3_bind_int64(stmt, 5, fresh);
    bool added = false;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
    {
        result = ClampToInt(sqlite3_column_int64(stmt, 0));
        added = true;
        rc = sqlite3_step(stmt);
    }
    const bool done = Settle(stmt, rc) && added;
#ifdef __EMSCRIPTEN__
    // The one statement is a commit of its own: in a browser the file is kept only once the page has
    // copied it, as after any other commit.
    if (done)
        BrowserStoreWritten();
#endif
    return done;
}

bool PreferenceStore::Settle(sqlite3_stmt* stmt, int rc)
{
    const std::string detail = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(m_db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE)
        return true;
    ReportProblem(rc, detail);
    return false;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    // A delete is queued like any other value, so it too waits for a file that refuses writes.
    Set(key, Deleted{});
}

// Records the change for the getters' fallback and for the file. A newer change to a key replaces
// the waiting one, so at most one write per key is outstanding.
void PreferenceStore::Set(std::string_view key, Value value)
{
    if (std::holds_alternative<Deleted>(value))
    {
        // Forgotten as well, or an unreadable value found later would bring the deleted one back.
        if (const auto it = m_lastGood.find(key); it != m_lastGood.end())
            m_lastGood.erase(it);
    }
    else
        m_lastGood.insert_or_assign(std::string(key), value);
    m_pending.insert_or_assign(std::string(key), std::move(value));
    // The result is not needed: what could not be written stays in m_pending for the next flush.
    Flush();
}

void PreferenceStore::SetTogether(const std::vector<Change>& changes)
{
    for (const Change& c : changes)
    {
        Value value = std::holds_alternative<int>(c.value) ? Value(static_cast<long long>(std::get<int>(c.value)))
                                                           : Value(std::get<std::string>(c.value));
        m_lastGood.insert_or_assign(c.key, value);
        m_pending.insert_or_assign(c.key, std::move(value));
    }
    Flush();
}

bool PreferenceStore::Flush()
{
    if (m_pending.empty())
        return true;
    if (!m_writable && !ReopenWritable())
        return false;
    // Every waiting change goes in one transaction, so changes made together (coins and what they bought)
    // reach the file together or not at all.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        ReportProblem(sqlite3_errcode(m_db), sqlite3_errmsg(m_db));
        return false;
    }
    for (const auto& [key, value] : m_pending)
    {
        const bool remove = std::holds_alternative<Deleted>(value);
        sqlite3_stmt* stmt = remove ? m_statements->remove : m_statements->set;
        BindKey(stmt, key);
        if (const long long* v = std::get_if<long long>(&value))
            sqlite3_bind_int64(stmt, 2, *v);
        else if (const std::string* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        // Inside the transaction: nothing is on disk until the commit below returns.
        if (!Settle(stmt, sqlite3_step(stmt)))
        {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    // When the commit returns, the changes are on disk.
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        const int rc = sqlite3_errcode(m_db);
        const std::string detail = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        ReportProblem(rc, detail);
        return false;
    }
    m_pending.clear();
#ifdef __EMSCRIPTEN__
    // The file is written; in a browser it is kept only once the page has copied it to IndexedDB.
    BrowserStoreWritten();
#endif
    if (!m_saveProblem.empty())
    {
        Log::Info("[PlayerPrefs] - Progress is saved again to \"{0}\".", m_file.string());
        m_saveProblem.clear();
    }
    return true;
}

bool PreferenceStore::ReopenWritable()
{
    if (m_file.empty() || m_unread)
        return false;
    StoreFile::Opened opened = StoreFile::OpenWritable(m_file);
    if (opened.db && !StoreFile::HasOwnLayout(opened.db))
    {
        sqlite3_close_v2(opened.db);
        ReportProblem(SQLITE_PERM, "the file holds a table of another layout");
        return false;
    }
    if (!opened.db)
    {
        ReportProblem(opened.code, opened.reason);
        return false;
    }
    Attach(opened.db, true);
    return m_writable;
}

// Logs a change of reason, not each failure: a hundred writes refused for one reason give one
// line. Flush clears the reason on success, so the same trouble is logged again if it returns.
void PreferenceStore::ReportProblem(int code, const std::string& detail)
{
    const std::string reason = StoreFile::Reason(code, detail);
    if (reason == m_saveProblem)
        return;
    m_saveProblem = reason;
    Log::Error("[PlayerPrefs] - Progress cannot be saved to \"{0}\": {1} ({2}); it is kept for this run and "
               "written once the file takes it.",
               m_file.empty() ? std::string("memory") : m_file.string(), reason, detail);
}

void PreferenceStore::Save()
{
    if (!Flush() || !m_db || InMemory())
        return;
    // Folding the journal into the main file lets plain tools read the store; a busy reader only delays it.
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy loses nothing, as Flush has already committed the changes to the journal.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        Log::Warning("[PlayerPrefs] - Could not flush \"{0}\": {1}", m_file.string(), sqlite3_errmsg(m_db));
}

void PreferenceStore::RetrySave()
{
    Flush();
#ifdef __EMSCRIPTEN__
    if (!m_saveProblem.empty())
        BrowserStoreWritten();
#endif
}

void PreferenceStore::Commit()
{
    Flush();
}

}  // namespace Snow
