#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "platform/settings/SettingsStore.h"

namespace gf {

/// Settings kept in an SQLite database: one table `settings(key TEXT PRIMARY KEY, value INTEGER)`
/// in WAL mode with synchronous=NORMAL. Every SetInt is its own committed transaction, so a value
/// survives the process being killed right after the call; Flush checkpoints the journal with
/// fsync so it also survives a power loss. A failed write is logged once and the game goes on.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Opens the database at dbFile, creating it and its parent directories when missing, and
    /// checks its integrity and table layout. Never fails and never throws:
    ///  - a file whose content cannot be read (not a database, truncated, malformed, another
    ///    layout) is moved aside (see MoveDatabaseAside), a fresh database replaces it and one
    ///    line saying so goes to warnings;
    ///  - when no database can be used at all (read-only location, moving aside failed, the
    ///    file is locked), the result is an in-memory store that forgets everything at exit,
    ///    again with one line to warnings. A file that is merely out of reach is left untouched.
    /// Pass std::cerr as warnings in the game.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dbFile, std::ostream& warnings);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    void Flush() override;
    std::vector<std::pair<std::string, int>> AllEntries() const override;

private:
    struct Database;
    explicit SqliteSettingsStore(std::unique_ptr<Database> database);

    std::unique_ptr<Database> db_;
};

}  // namespace gf
