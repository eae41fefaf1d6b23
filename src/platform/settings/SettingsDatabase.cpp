#include "platform/settings/SettingsDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace gf {
namespace {
namespace fs = std::filesystem;

/// A lock held by another process is waited for this long per attempt. Only the writer
/// thread and the start-up open ever wait, and the writer retries later on its own.
constexpr int kBusyTimeoutMs = 100;
/// Stored values shown in a problem report are cut to this many characters.
constexpr std::size_t kShownValueLength = 40;

/// Resets a prepared statement when a call is done with it, so no read transaction stays open
/// and no bound pointer outlives the call's arguments.
class StatementRun {
public:
    explicit StatementRun(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementRun() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    int Step() { return sqlite3_step(statement_); }
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

/// Errors that come from what the file holds. Our SQL is fixed, so a plain SQL error means the
/// file's schema is in the way (an index or view named like our table).
bool IsContentError(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

/// The file as an SQLite URI with the given query, every byte outside the unreserved set
/// percent-encoded so that '?', '#' and '%' in a folder name stay part of the path.
std::string UriOf(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + std::string(query);
}

std::string Printable(std::string_view bytes) {
    std::string shown;
    for (const unsigned char c : bytes.substr(0, kShownValueLength)) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        }
    }
    if (bytes.size() > kShownValueLength) shown += "...";
    return shown;
}

std::string_view ColumnBytes(sqlite3_stmt* row, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : "";
}

/// What a stored value that is not a 32-bit integer looks like, for a problem report.
std::string DescribeValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_NULL: return "no value (NULL)";
        case SQLITE_BLOB: return "a blob of " + std::to_string(sqlite3_column_bytes(row, column)) + " bytes";
        case SQLITE_TEXT: return "the text '" + Printable(ColumnBytes(row, column)) + "'";
        default: return "the number " + Printable(ColumnBytes(row, column));
    }
}

/// A stored value as a 32-bit int; anything else (text, real, blob, NULL, out of range) is unusable.
std::optional<int> ColumnInt32(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row, column);
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}
}  // namespace

SettingsDatabase::~SettingsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(selectAll_);
    sqlite3_close_v2(connection_);
}

bool SettingsDatabase::Connect(const std::string& name, int flags, Failure& failure) {
    const int opened = sqlite3_open_v2(name.c_str(), &connection_, flags, nullptr);
    if (opened != SQLITE_OK) {
        failure = {connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(opened), false};
        return false;
    }
    sqlite3_busy_timeout(connection_, kBusyTimeoutMs);
    return true;
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::OpenForWriting(const fs::path& file, Failure& failure) {
    std::unique_ptr<SettingsDatabase> db(new SettingsDatabase);
    if (!db->Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure)) return nullptr;
    // SQLite quietly opens a file it may not write read-only. Checked before the first read,
    // which would leave journal files behind with the file's read-only permissions, and those
    // would keep the database read-only after the file itself is made writable again.
    if (sqlite3_db_readonly(db->connection_, "main") == 1) {
        failure = {"the file is read-only", false};
        return nullptr;
    }
    bool present = false;
    const bool ready = db->CheckIntegrity(failure) && db->CheckLayout(failure, present) &&
                       db->Exec("PRAGMA journal_mode=WAL", failure) && db->Exec("PRAGMA synchronous=NORMAL", failure) &&
                       db->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER)", failure) &&
                       db->Prepare(
                           "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           db->upsert_, failure) &&
                       db->Prepare("SELECT key, value FROM settings ORDER BY key", db->selectAll_, failure);
    return ready ? std::move(db) : nullptr;
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::OpenForReading(const fs::path& file, Failure& failure) {
    // Committed changes may still wait in the journal, which only a read-only open sees (and
    // another process's exclusive lock keeps it out). Without a journal, the immutable open
    // reads the file alone and creates no journal files next to it.
    std::error_code ec;
    const fs::path journal(file.native() + "-wal");
    const bool journalHoldsChanges = fs::is_regular_file(journal, ec) && fs::file_size(journal, ec) > 0;
    const std::vector<const char*> queries =
        journalHoldsChanges ? std::vector{"mode=ro", "mode=ro&immutable=1"} : std::vector{"mode=ro&immutable=1"};
    for (const char* query : queries) {
        std::unique_ptr<SettingsDatabase> db(new SettingsDatabase);
        bool present = false;
        const bool ready =
            db->Connect(UriOf(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, failure) &&
            db->CheckIntegrity(failure) && db->CheckLayout(failure, present) &&
            (!present || db->Prepare("SELECT key, value FROM settings ORDER BY key", db->selectAll_, failure));
        if (ready) return db;
    }
    return nullptr;
}

bool SettingsDatabase::ReadAll(SettingsMap& values, std::vector<std::string>& problems, std::string& error) const {
    if (!selectAll_) return true;  // a file without our table holds no settings yet
    StatementRun run(selectAll_);
    int result;
    while ((result = run.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = run.Get();
        const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;  // asked before any conversion
        const std::string key(ColumnBytes(row, 0));
        if (!textKey) {
            problems.push_back("a setting stored under a key that is not text ('" + Printable(key) + "') is ignored");
            continue;
        }
        if (const std::optional<int> value = ColumnInt32(row, 1)) {
            values.insert_or_assign(key, *value);
        } else {
            problems.push_back(
                "setting '" + Printable(key) + "' holds " + DescribeValue(row, 1) +
                ", not a whole number in the 32-bit range; it reads as its default until it is set again");
        }
    }
    if (result == SQLITE_DONE) return true;
    error = LastError();
    return false;
}

bool SettingsDatabase::Write(const SettingsMap& entries, std::string& error) {
    Failure failure;
    if (!Exec("BEGIN IMMEDIATE", failure)) {
        error = failure.reason;
        return false;
    }
    for (const auto& [key, value] : entries) {
        StatementRun run(upsert_);
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, value);
        if (run.Step() != SQLITE_DONE) {
            error = LastError();
            sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (Exec("COMMIT", failure)) return true;
    error = failure.reason;
    // A failed COMMIT may leave the transaction open; rolling back is harmless when it did not.
    sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SettingsDatabase::Checkpoint(std::string& error) {
    const int result = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (result == SQLITE_OK) return true;
    error = LastError();
    return false;
}

std::string SettingsDatabase::LastError() const { return sqlite3_errmsg(connection_); }

bool SettingsDatabase::Fail(Failure& failure, int resultCode) const {
    failure = {LastError(), IsContentError(resultCode)};
    return false;
}

bool SettingsDatabase::Exec(const char* sql, Failure& failure) const {
    const int result = sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr);
    return result == SQLITE_OK || Fail(failure, result);
}

bool SettingsDatabase::Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure) const {
    const int result = sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return result == SQLITE_OK || Fail(failure, result);
}

bool SettingsDatabase::CheckIntegrity(Failure& failure) const {
    sqlite3_stmt* check = nullptr;
    const bool prepared = Prepare("PRAGMA quick_check", check, failure);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(check, sqlite3_finalize);
    if (!prepared) return false;
    StatementRun run(check);
    const int result = run.Step();
    if (result != SQLITE_ROW) return Fail(failure, result);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(run.Get(), 0));
    if (verdict && std::string_view(verdict) == "ok") return true;
    failure = {std::string("integrity check failed: ") + (verdict ? verdict : "no verdict"), true};
    return false;
}

bool SettingsDatabase::CheckLayout(Failure& failure, bool& present) const {
    struct Column {
        std::string_view name, type;
        int primaryKey;
    };
    constexpr Column expected[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
    sqlite3_stmt* info = nullptr;
    const bool prepared = Prepare("PRAGMA table_info(settings)", info, failure);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(info, sqlite3_finalize);
    if (!prepared) return false;
    StatementRun run(info);
    std::size_t count = 0;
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
    present = count > 0;
    if (!present || (matches && count == std::size(expected))) return true;
    failure = {"the settings table has an unknown layout", true};
    return false;
}

}  // namespace gf
