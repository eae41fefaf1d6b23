#pragma once

#include "platform/settings/SettingsStore.h"

namespace gf {

/// A settings store that lives only as long as the object: for tests, and the stand-in until
/// the game installs its database.
class MemorySettingsStore final : public SettingsStore {
public:
    explicit MemorySettingsStore(SettingsMap values = {}) : values_(std::move(values)) {}

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInts(std::span<const SettingWrite> writes) override;
    bool HasKey(std::string_view key) const override;
    /// Nothing to make durable.
    bool Flush() override { return true; }
    std::vector<std::pair<std::string, int>> AllEntries() const override;
    SaveStatus Status() const override { return SaveStatus::Saving; }

private:
    SettingsMap values_;
};

}  // namespace gf
