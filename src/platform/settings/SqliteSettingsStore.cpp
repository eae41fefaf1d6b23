/*
 * Serves settings from memory and passes changes on to a SettingsWriter. Open settles which of
 * three forms the store takes: backed by a writable connection, showing the file's values while a
 * writer without a connection keeps retrying, or in memory with no writer. Bad content is moved
 * aside for a new file, while a file that is out of reach stays where it is. Afterwards reads use
 * values_, and writes go to values_ and then to the writer.
 */
#include "platform/settings/SqliteSettingsStore.h"

#include <optional>
#include <ostream>
#include <system_error>

#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/MoveAside.h"
#include "platform/settings/SettingsWriter.h"

namespace gf {
namespace {
namespace fs = std::filesystem;

/// Reads what a database holds, naming each unusable entry in warnings.
std::optional<SettingsMap> ReadSettings(const SettingsDatabase& db, const fs::path& dbFile, std::ostream& warnings,
                                        std::string& error) {
    SettingsMap values;
    std::vector<std::string> problems;
    const bool read = db.ReadAll(values, problems, error);
    // Reported even when the read fails, so entries already found unusable are still named ahead
    // of the caller's own warning.
    for (const std::string& problem : problems) warnings << "warning: " << Quoted(dbFile) << ": " << problem << '\n';
    if (!read) return std::nullopt;
    return values;
}
}  // namespace

SqliteSettingsStore::SqliteSettingsStore(SettingsMap values, std::unique_ptr<SettingsWriter> writer)
    : values_(std::move(values)), writer_(std::move(writer)) {}

// Defined here, where SettingsWriter is a complete type, because unique_ptr needs that to delete
// it. Deleting the writer joins its thread, so this waits for a last commit attempt when changes
// are still queued.
SqliteSettingsStore::~SqliteSettingsStore() = default;

std::unique_ptr<SettingsStore> SqliteSettingsStore::Open(const fs::path& dbFile, std::ostream& warnings) {
    const auto inMemory = [&](const std::string& problem) {
        warnings << "warning: settings database " << Quoted(dbFile) << ' ' << problem
                 << "; settings will not be saved this run\n";
        return std::unique_ptr<SettingsStore>(new SqliteSettingsStore({}, nullptr));
    };
    const auto started = [&](std::unique_ptr<SettingsDatabase> db) {
        std::string error;
        // Read before the connection goes to the writer: from then on the writer's thread uses it,
        // and a connection serves one thread at a time.
        std::optional<SettingsMap> values = ReadSettings(*db, dbFile, warnings, error);
        if (!values) return inMemory("cannot be read (" + error + ")");
        return std::unique_ptr<SettingsStore>(
            new SqliteSettingsStore(std::move(*values), std::make_unique<SettingsWriter>(dbFile, std::move(db))));
    };
    std::error_code ignored;  // a directory that cannot be made shows up as a failure to open
    fs::create_directories(dbFile.parent_path(), ignored);

    SettingsDatabase::Failure failure;
    if (auto db = SettingsDatabase::OpenForWriting(dbFile, failure)) return started(std::move(db));

    // Bad content alone justifies moving the file; a locked or write-protected one may hold good
    // progress, so it goes on to the read-only attempt below.
    if (failure.unreadable) {
        const std::optional<fs::path> movedTo = MoveDatabaseAside(dbFile);
        if (!movedTo) return inMemory("cannot be read (" + failure.reason + ") and could not be moved aside");
        SettingsDatabase::Failure freshFailure;
        auto fresh = SettingsDatabase::OpenForWriting(dbFile, freshFailure);
        if (!fresh) {
            return inMemory("cannot be read (" + failure.reason + "), was moved to " + Quoted(*movedTo) +
                            ", and a new one cannot be created (" + freshFailure.reason + ")");
        }
        warnings << "warning: settings database " << Quoted(dbFile) << " cannot be read (" << failure.reason
                 << "); moved it to " << Quoted(*movedTo) << " and started from default settings\n";
        return started(std::move(fresh));
    }

    // Out of reach for writing: show what the file holds and save changes once it can be written.
    SettingsMap values;
    // symlink_status looks at the link itself, so a dangling link counts as present and has to be
    // readable. A missing file skips this block: the store starts empty and the writer keeps
    // trying to create the file.
    if (fs::exists(fs::symlink_status(dbFile, ignored))) {
        SettingsDatabase::Failure readFailure;
        const std::unique_ptr<SettingsDatabase> reader = SettingsDatabase::OpenForReading(dbFile, readFailure);
        // Saved progress that cannot even be read must not be overwritten by a fresh start's values.
        if (!reader) return inMemory("cannot be used (" + failure.reason + ") nor read (" + readFailure.reason + ")");
        std::string error;
        std::optional<SettingsMap> read = ReadSettings(*reader, dbFile, warnings, error);
        if (!read) return inMemory("cannot be used (" + failure.reason + ") nor read (" + error + ")");
        values = std::move(*read);
    }
    warnings << "warning: settings database " << Quoted(dbFile) << " cannot be written right now (" << failure.reason
             << "); progress is kept and will be saved when possible\n";
    // Without a connection the writer starts out retrying. The values just read are not queued, so
    // it later writes this run's changes and nothing else; the reader was closed at the end of its
    // block.
    return std::unique_ptr<SettingsStore>(
        new SqliteSettingsStore(std::move(values), std::make_unique<SettingsWriter>(dbFile, nullptr)));
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const { return values_.HasKey(key); }

void SqliteSettingsStore::SetInts(std::span<const SettingWrite> writes) {
    values_.SetInts(writes);
    // With no writer the change lives in values_ alone, and Flush returns false.
    if (writer_) writer_->Queue(writes);
}

bool SqliteSettingsStore::Flush() { return writer_ && writer_->Flush(); }

std::vector<std::pair<std::string, int>> SqliteSettingsStore::AllEntries() const { return values_.AllEntries(); }

SaveStatus SqliteSettingsStore::Status() const {
    if (!writer_) return SaveStatus::Off;
    return writer_->Retrying() ? SaveStatus::Retrying : SaveStatus::Saving;
}

}  // namespace gf
