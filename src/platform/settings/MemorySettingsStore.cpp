/*
 * Serves reads and writes from one map and touches no file, so no write can be left pending.
 */
#include "platform/settings/MemorySettingsStore.h"

namespace gf {

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    // A missing key is not stored by asking for it, so HasKey stays false.
    return found == values_.end() ? defaultValue : found->second;
}

void MemorySettingsStore::SetInts(std::span<const SettingWrite> writes) {
    for (const SettingWrite& write : writes) values_.insert_or_assign(std::string(write.key), write.value);
}

bool MemorySettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

std::vector<std::pair<std::string, int>> MemorySettingsStore::AllEntries() const {
    return {values_.begin(), values_.end()};
}

}  // namespace gf
