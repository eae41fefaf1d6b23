#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "platform/settings/SettingsDatabase.h"
#include "platform/settings/SettingsStore.h"

namespace gf {

/// A path as the settings warnings quote it: 'path'.
std::string Quoted(const std::filesystem::path& path);

/// Commits settings changes to their database file on a thread of its own, so the game never
/// waits for the disk or for a lock another process holds. Changes queue up in memory, the
/// latest value per key; each commit writes everything queued in one transaction.
///
/// When a commit fails (a read-only file or folder, a full disk, a database locked by another
/// process) the changes stay queued and the writer tries again, reopening the file, after a pause
/// that grows from half a second to eight; a Flush tries at once. The first failure of a run is
/// logged as a warning and the first success after it as information; every commit is logged
/// as a debug line naming what it saved, written only once the commit is done.
class SettingsWriter {
public:
    /// `database` is an open connection, or null when the file cannot be written yet: the writer
    /// then starts out retrying, and the caller has already warned about it.
    SettingsWriter(std::filesystem::path file, std::unique_ptr<SettingsDatabase> database);
    /// Makes one last attempt at whatever is still queued (a warning says so when it fails),
    /// then ends the thread.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    /// Queues writes as one unit: they are committed in the same transaction.
    void Queue(std::span<const SettingWrite> writes);
    /// Asks for everything queued so far to be committed and the journal synced. While commits
    /// succeed it waits for that commit (a moment) and returns true once it is done; while they
    /// fail it only wakes the writer to try again and returns false at once.
    bool Flush();
    /// True while commits fail and changes wait in memory.
    bool Retrying() const;

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    /// Opens the file when needed and writes the batch; on failure the connection is dropped,
    /// so the next attempt starts from a fresh open.
    bool Commit(const SettingsMap& batch, std::string& error);
    void Settle(bool committed, const std::string& error, SettingsMap& batch, std::uint64_t generation);

    const std::filesystem::path file_;
    std::unique_ptr<SettingsDatabase> database_;  // used by the writer thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;       // work for the writer
    std::condition_variable committed_;  // a commit attempt ended
    SettingsMap pending_;
    std::uint64_t queuedGeneration_ = 0;     // counts Queue calls
    std::uint64_t committedGeneration_ = 0;  // the last Queue call whose writes are committed
    bool checkpointWanted_ = false;
    bool retrying_ = false;
    bool retryNow_ = false;
    bool stopping_ = false;
    bool warned_ = false;
    Clock::duration retryPause_;
    Clock::time_point retryAt_;

    std::thread thread_;  // last: starts once every field is ready
};

}  // namespace gf
