#pragma once

#include <functional>
#include <map>

#include "platform/settings/SettingsStore.h"

namespace gf {

/// A settings store that lives only as long as the object: for tests, and the fallback when
/// no database can be written.
class MemorySettingsStore final : public SettingsStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    /// Nothing to make durable.
    void Flush() override {}
    std::vector<std::pair<std::string, int>> AllEntries() const override;

private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace gf
