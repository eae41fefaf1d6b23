/*
 * Saves queued setting changes on one background thread. Queue and Flush change shared state under
 * the mutex and wake Run, which takes the whole queue as a batch, unlocks, has Commit write it,
 * then locks again so that Settle can record success or put the batch back. Generation numbers
 * link the two sides: Queue raises one, Settle notes which one is committed, and Flush compares
 * them. After construction the connection is used on the writer thread alone, so it needs no lock.
 */
#include "platform/settings/SettingsWriter.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace gf {
namespace {
using namespace std::chrono_literals;

constexpr std::chrono::steady_clock::duration kFirstRetryPause = 500ms;
constexpr std::chrono::steady_clock::duration kLongestRetryPause = 8s;
/// A healthy commit takes a millisecond or two; this only bounds a Flush that meets a lock
/// appearing just then (one busy timeout of the writer's connection, and some slack).
constexpr std::chrono::steady_clock::duration kLongestFlushWait = 1s;

std::string Listed(const SettingsMap& batch) {
    std::string list;
    for (const auto& [key, value] : batch) list += " " + key + "=" + std::to_string(value);
    return list;
}
}  // namespace

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

SettingsWriter::SettingsWriter(std::filesystem::path file, std::unique_ptr<SettingsDatabase> database)
    : file_(std::move(file)),
      database_(std::move(database)),
      retrying_(!database_),
      warned_(!database_),
      retryPause_(kFirstRetryPause),
      retryAt_(Clock::now() + kFirstRetryPause),
      thread_([this] { Run(); }) {}

SettingsWriter::~SettingsWriter() {
    {
        // Set under the mutex, so Run cannot check the flag, miss the change and then sleep
        // through the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SettingsWriter::Queue(std::span<const SettingWrite> writes) {
    {
        std::lock_guard lock(mutex_);
        for (const SettingWrite& write : writes) pending_.insert_or_assign(std::string(write.key), write.value);
        ++queuedGeneration_;
    }
    wake_.notify_all();
}

bool SettingsWriter::Flush() {
    std::unique_lock lock(mutex_);
    // Covers every Queue call made before this point; when they are all committed already, the
    // wait below ends at once.
    const std::uint64_t target = queuedGeneration_;
    checkpointWanted_ = true;
    if (retrying_) retryNow_ = true;
    wake_.notify_all();
    if (retrying_) return committedGeneration_ >= target;
    committed_.wait_for(lock, kLongestFlushWait, [&] { return committedGeneration_ >= target || retrying_; });
    return committedGeneration_ >= target;
}

bool SettingsWriter::Retrying() const {
    std::lock_guard lock(mutex_);
    return retrying_;
}

void SettingsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (pending_.empty() && !checkpointWanted_) {
            if (stopping_) return;
            wake_.wait(lock);
            continue;
        }
        // While retrying, wait out the pause unless a Flush or the end of the run cuts it short.
        if (retrying_ && !retryNow_ && !stopping_ && Clock::now() < retryAt_) {
            wake_.wait_until(lock, retryAt_);
            continue;
        }
        // Read before unlocking: a stop that arrives during the commit does not make this the last
        // pass, so a batch that fails then gets one more attempt.
        const bool last = stopping_;
        retryNow_ = false;
        SettingsMap batch = std::move(pending_);
        pending_.clear();
        // Belongs to exactly this batch. If call 4 queues while the batch of call 3 is being
        // committed, committedGeneration_ becomes 3 and a Flush aiming at 4 waits for the next
        // pass.
        const std::uint64_t generation = queuedGeneration_;
        const bool checkpoint = checkpointWanted_;
        checkpointWanted_ = false;
        lock.unlock();

        std::string error;
        const bool committed = Commit(batch, error);
        std::string checkpointError;
        if (committed && checkpoint && !database_->Checkpoint(checkpointError)) {
            LogWarningOnce("could not sync settings to " + Quoted(file_) + ": " + checkpointError);
        }
        if (committed && !batch.empty()) LogDebug("settings saved:" + Listed(batch));

        lock.lock();
        if (!committed) checkpointWanted_ = checkpointWanted_ || checkpoint;
        Settle(committed, error, batch, generation);
        committed_.notify_all();
        if (last) {
            if (!committed) {
                LogWarning("the progress of this run could not be saved to " + Quoted(file_) + " (" + error + ")");
            }
            return;
        }
    }
}

bool SettingsWriter::Commit(const SettingsMap& batch, std::string& error) {
    if (!database_) {
        SettingsDatabase::Failure failure;
        database_ = SettingsDatabase::OpenForWriting(file_, failure);
        if (!database_) {
            error = failure.reason;
            return false;
        }
    }
    // An empty batch, as from a Flush with nothing queued, succeeds once the file is open, and
    // that is enough for Settle to end the retrying state.
    if (batch.empty() || database_->Write(batch, error)) return true;
    database_.reset();
    return false;
}

// Needs the mutex held. The merge leaves keys already in pending_ alone, so coins=7 queued during
// a failed commit of coins=5 stays 7.
void SettingsWriter::Settle(bool committed, const std::string& error, SettingsMap& batch, std::uint64_t generation) {
    if (committed) {
        committedGeneration_ = generation;
        if (retrying_) LogInfo("progress is saved to " + Quoted(file_) + " again");
        retrying_ = false;
        retryPause_ = kFirstRetryPause;
        return;
    }
    // Back in the queue under anything written meanwhile, which is newer.
    pending_.merge(batch);
    if (!warned_) {
        LogWarning("progress can't be saved to " + Quoted(file_) + " right now (" + error +
                   "); it is kept and will be saved when possible");
        warned_ = true;
    }
    // Uses the current pause before doubling it: from a healthy state, repeated failures give
    // pauses of 0.5, 0.5, 1, 2, 4, 8 and then 8 seconds.
    retryAt_ = Clock::now() + (retrying_ ? retryPause_ : kFirstRetryPause);
    if (retrying_) retryPause_ = std::min(retryPause_ * 2, kLongestRetryPause);
    retrying_ = true;
}

}  // namespace gf
