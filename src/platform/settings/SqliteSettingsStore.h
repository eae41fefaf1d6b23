#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SettingsStore.h"

namespace gf {

class SettingsWriter;

/// Settings kept in an SQLite database file (see SettingsDatabase). Everything is read once at
/// start and then served from memory; changes apply in memory at once and a SettingsWriter
/// commits them on its own thread, so no call waits for the disk. A change survives the
/// process being killed once it is committed (Flush waits for that); Flush also has the
/// journal synced so it survives a power loss.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Opens the database at dbFile, creating it and its parent directories when missing, and
    /// checks its integrity and table layout. Never fails and never throws; every problem is
    /// one line to warnings:
    ///  - a file whose content cannot be read (not a database, truncated, malformed, another
    ///    layout) is moved aside (see MoveDatabaseAside) and a fresh database replaces it;
    ///  - a file that can be read but not written (a read-only file or folder, a full disk, a
    ///    lock another process holds) keeps what it holds visible: the game sees its values,
    ///    its changes on top of them, and the writer keeps trying to save those changes;
    ///  - when the file can be neither used nor read, the store lives in memory for this run
    ///    and touches nothing on disk;
    ///  - each stored entry that is not a 32-bit integer under a text key is named, and reads as
    ///    absent (its default) until it is set again.
    /// Pass std::cerr as warnings in the game.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dbFile, std::ostream& warnings);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInts(std::span<const SettingWrite> writes) override;
    bool HasKey(std::string_view key) const override;
    bool Flush() override;
    std::vector<std::pair<std::string, int>> AllEntries() const override;
    SaveStatus Status() const override;

private:
    /// A null writer keeps the settings in memory only.
    SqliteSettingsStore(SettingsMap values, std::unique_ptr<SettingsWriter> writer);

    MemorySettingsStore values_;  // what the game sees: the file's entries with this run's changes on top
    std::unique_ptr<SettingsWriter> writer_;
};

}  // namespace gf
