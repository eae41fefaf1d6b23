#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

#include "platform/settings/SettingsStore.h"

namespace gf {

/// One SQLite connection to a settings file holding the table
/// `settings(key TEXT PRIMARY KEY, value INTEGER)`, in WAL mode with synchronous=NORMAL, so a
/// committed write survives the process being killed. Used by one thread at a time.
class SettingsDatabase {
public:
    /// Why a file could not be opened. `unreadable` marks bad content (moving the file aside
    /// helps); otherwise it is out of reach (permissions, a full disk, a lock) and must be left alone.
    struct Failure {
        std::string reason;
        bool unreadable = false;
    };

    /// Opens the file for reading and writing, creating it when missing. It is only read until
    /// its integrity and table layout have been checked, so a rejected file is left unchanged.
    /// Null, with `failure` filled in, when the file cannot be used so.
    static std::unique_ptr<SettingsDatabase> OpenForWriting(const std::filesystem::path& file, Failure& failure);
    /// Opens an existing file for reading only, as immutable (no locks, no journal files made),
    /// which reads a file in a read-only or full folder, or one that another process holds
    /// locked; when its journal holds changes a read-only open that sees them is tried first.
    /// Null, with `failure` filled in, when even that fails.
    static std::unique_ptr<SettingsDatabase> OpenForReading(const std::filesystem::path& file, Failure& failure);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    /// Every usable entry into `values`. An entry that is unusable (a key that is not text, a
    /// value that is not an integer in the 32-bit range) is left out and described, with its
    /// key, in `problems`. False, with `error`, when the table cannot be read.
    bool ReadAll(SettingsMap& values, std::vector<std::string>& problems, std::string& error) const;
    /// Writes every entry of `entries` in one transaction: all of them, or none and false with `error`.
    bool Write(const SettingsMap& entries, std::string& error);
    /// Copies the journal into the database file and syncs both, so what is committed also
    /// survives a power loss. False, with `error`, when that fails.
    bool Checkpoint(std::string& error);

private:
    SettingsDatabase() = default;
    bool Connect(const std::string& name, int flags, Failure& failure);
    bool Fail(Failure& failure, int resultCode) const;
    bool Exec(const char* sql, Failure& failure) const;
    bool Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure) const;
    bool CheckIntegrity(Failure& failure) const;
    /// Also tells whether the table exists at all (a fresh file has none yet).
    bool CheckLayout(Failure& failure, bool& present) const;
    std::string LastError() const;

    sqlite3* connection_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
};

}  // namespace gf
