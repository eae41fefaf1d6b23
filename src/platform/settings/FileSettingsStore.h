#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "platform/settings/SettingsStore.h"

namespace gf {

/// Settings kept in one small text file, rewritten whole after every write (through a
/// temporary file and a rename, so a reader sees the old file or the new one, never half of
/// one). For platforms without threads or SQLite, such as the browser, whose file system is
/// copied to persistent storage by the hook run after each commit.
///
/// The file holds a header line and one "hex-encoded key=value" line per entry, so any key
/// bytes survive. Lines that cannot be read are skipped with one warning; a file with a foreign
/// header is moved aside (never deleted) before a fresh one replaces it.
class FileSettingsStore final : public SettingsStore {
public:
    using CommitHook = std::function<void()>;

    /// Reads `file` when it exists. `afterCommit` runs after each successful commit.
    FileSettingsStore(std::filesystem::path file, std::ostream& warnings, CommitHook afterCommit = {});

    int GetInt(std::string_view key, int defaultValue) const override;
    /// Commits at once; a failed commit is kept in memory and retried by the next write or Flush.
    void SetInts(std::span<const SettingWrite> writes) override;
    bool HasKey(std::string_view key) const override;
    bool Flush() override;
    std::vector<std::pair<std::string, int>> AllEntries() const override;
    SaveStatus Status() const override;

private:
    void Read(std::ostream& warnings);
    bool Commit();

    std::filesystem::path file_;
    CommitHook afterCommit_;
    SettingsMap values_;
    bool unsaved_ = false;
    bool off_ = false;  // a foreign file that could not be moved aside is never written over
    bool warnedUnsaved_ = false;
};

}  // namespace gf
