#include "platform/settings/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <optional>
#include <ostream>

#include "platform/base/Log.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/MoveAside.h"

namespace gf {
namespace {
namespace fs = std::filesystem;

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// Resets a prepared statement when a call is done with it, so no read transaction stays open
/// and no bound pointer outlives the call's arguments.
class StatementRun {
public:
    explicit StatementRun(const Statement& statement) : statement_(statement.get()) {}
    ~StatementRun() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    void BindKey(std::string_view key) {
        // An empty view may carry a null pointer, which SQLite would store as NULL, not "".
        const char* text = key.data() ? key.data() : "";
        sqlite3_bind_text64(statement_, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    void BindValue(int value) { sqlite3_bind_int(statement_, 2, value); }
    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

/// A stored value as a 32-bit int; anything else (text, real, blob, NULL, out of range) is unusable.
std::optional<int> ColumnInt32(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(statement, column);
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

/// Why a database could not be opened. `unreadable` marks bad content (moving the file aside
/// helps); otherwise the file is out of reach (permissions, locks) and must be left alone.
struct OpenFailure {
    std::string reason;
    bool unreadable = false;
};

/// Errors that come from what the file holds. Our SQL is fixed, so a plain SQL error means the
/// file's schema is in the way (an index or view named like our table).
bool IsContentError(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }
}  // namespace

struct SqliteSettingsStore::Database {
    fs::path file;
    Connection connection;  // declared first: closed after the statements are finalized
    Statement select;
    Statement upsert;
    Statement selectAll;

    static std::unique_ptr<Database> Open(const fs::path& file, OpenFailure& failure);

    std::optional<int> Lookup(std::string_view key) const {
        StatementRun run(select);
        run.BindKey(key);
        const int result = run.Step();
        if (result == SQLITE_ROW) return ColumnInt32(run.Get(), 0);
        if (result != SQLITE_DONE) ReportError("could not read settings from");
        return std::nullopt;
    }

    void ReportError(std::string_view what) const {
        LogWarningOnce(std::string(what) + " " + Quoted(file) + ": " + sqlite3_errmsg(connection.get()));
    }

private:
    bool Fail(OpenFailure& failure, int resultCode) const {
        failure = {sqlite3_errmsg(connection.get()), IsContentError(resultCode)};
        return false;
    }
    bool Exec(const char* sql, OpenFailure& failure) const {
        const int result = sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr);
        return result == SQLITE_OK || Fail(failure, result);
    }
    bool Prepare(const char* sql, Statement& statement, OpenFailure& failure) const {
        sqlite3_stmt* raw = nullptr;
        const int result = sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return result == SQLITE_OK || Fail(failure, result);
    }
    bool CheckIntegrity(OpenFailure& failure) const;
    bool CheckLayout(OpenFailure& failure) const;
};

std::unique_ptr<SqliteSettingsStore::Database> SqliteSettingsStore::Database::Open(const fs::path& file,
                                                                                   OpenFailure& failure) {
    auto db = std::make_unique<Database>();
    db->file = file;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db->connection.reset(raw);
    if (opened != SQLITE_OK) {
        failure = {raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened), false};
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 2000);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        failure = {"the file is read-only", false};
        return nullptr;
    }
    // Only reads until the file has proved usable, so a rejected file is moved aside unchanged.
    const bool ready = db->CheckIntegrity(failure) && db->CheckLayout(failure) &&
                       db->Exec("PRAGMA journal_mode=WAL", failure) &&
                       db->Exec("PRAGMA synchronous=NORMAL", failure) &&
                       db->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER)", failure) &&
                       db->Prepare("SELECT value FROM settings WHERE key = ?1", db->select, failure) &&
                       db->Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                   db->upsert, failure) &&
                       db->Prepare("SELECT key, value FROM settings ORDER BY key", db->selectAll, failure);
    if (!ready) return nullptr;
    return db;
}

bool SqliteSettingsStore::Database::CheckIntegrity(OpenFailure& failure) const {
    Statement check;
    if (!Prepare("PRAGMA quick_check", check, failure)) return false;
    StatementRun run(check);
    const int result = run.Step();
    if (result != SQLITE_ROW) return Fail(failure, result);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(run.Get(), 0));
    if (verdict && std::string_view(verdict) == "ok") return true;
    failure = {std::string("integrity check failed: ") + (verdict ? verdict : "no verdict"), true};
    return false;
}

bool SqliteSettingsStore::Database::CheckLayout(OpenFailure& failure) const {
    struct Column {
        std::string_view name, type;
        int primaryKey;
    };
    constexpr Column expected[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    Statement info;
    if (!Prepare("PRAGMA table_info(settings)", info, failure)) return false;
    StatementRun run(info);
    size_t count = 0;
    bool matches = true;
    int result;
    while ((result = run.Step()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(run.Get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(run.Get(), 2));
        const int primaryKey = sqlite3_column_int(run.Get(), 5);
        matches = matches && count < std::size(expected) && name && type && expected[count].name == name &&
                  expected[count].type == type && expected[count].primaryKey == primaryKey;
        ++count;
    }
    if (result != SQLITE_DONE) return Fail(failure, result);
    const bool absent = count == 0;  // created once the file has proved usable
    if (absent || (matches && count == std::size(expected))) return true;
    failure = {"the settings table has an unknown layout", true};
    return false;
}

SqliteSettingsStore::SqliteSettingsStore(std::unique_ptr<Database> database) : db_(std::move(database)) {}

SqliteSettingsStore::~SqliteSettingsStore() = default;

std::unique_ptr<SettingsStore> SqliteSettingsStore::Open(const fs::path& dbFile, std::ostream& warnings) {
    const auto inMemory = [&](const std::string& problem) -> std::unique_ptr<SettingsStore> {
        warnings << "warning: settings database " << Quoted(dbFile) << ' ' << problem
                 << "; settings will not be saved this run\n";
        return std::make_unique<MemorySettingsStore>();
    };
    std::error_code ignored;  // a directory that cannot be made shows up as a failure to open
    fs::create_directories(dbFile.parent_path(), ignored);

    OpenFailure failure;
    if (auto db = Database::Open(dbFile, failure)) return std::unique_ptr<SettingsStore>(new SqliteSettingsStore(std::move(db)));
    if (!failure.unreadable) return inMemory("cannot be used (" + failure.reason + ")");

    const std::optional<fs::path> movedTo = MoveDatabaseAside(dbFile);
    if (!movedTo) return inMemory("cannot be read (" + failure.reason + ") and could not be moved aside");
    OpenFailure freshFailure;
    auto fresh = Database::Open(dbFile, freshFailure);
    if (!fresh) {
        return inMemory("cannot be read (" + failure.reason + "), was moved to " + Quoted(*movedTo) +
                        ", and a new one cannot be created (" + freshFailure.reason + ")");
    }
    warnings << "warning: settings database " << Quoted(dbFile) << " cannot be read (" << failure.reason
             << "); moved it to " << Quoted(*movedTo) << " and started from default settings\n";
    return std::unique_ptr<SettingsStore>(new SqliteSettingsStore(std::move(fresh)));
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return db_->Lookup(key).value_or(defaultValue);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const { return db_->Lookup(key).has_value(); }

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    StatementRun run(db_->upsert);
    run.BindKey(key);
    run.BindValue(value);
    if (run.Step() != SQLITE_DONE) db_->ReportError("could not save a setting to");
}

void SqliteSettingsStore::Flush() {
    // A checkpoint syncs the journal, copies it into the database file and syncs that too.
    const int result = sqlite3_wal_checkpoint_v2(db_->connection.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                 nullptr, nullptr);
    if (result != SQLITE_OK) db_->ReportError("could not flush settings to");
}

std::vector<std::pair<std::string, int>> SqliteSettingsStore::AllEntries() const {
    std::vector<std::pair<std::string, int>> entries;
    StatementRun run(db_->selectAll);
    int result;
    while ((result = run.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = run.Get();
        const std::optional<int> value = ColumnInt32(row, 1);
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || !value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        entries.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(row, 0))), *value);
    }
    if (result != SQLITE_DONE) db_->ReportError("could not read settings from");
    return entries;
}

}  // namespace gf
