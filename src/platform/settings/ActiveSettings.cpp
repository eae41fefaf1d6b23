/*
 * Picks the store anew on each call, so a reference obtained earlier does not follow a later
 * switch.
 */
#include "platform/settings/ActiveSettings.h"

#include "platform/settings/MemorySettingsStore.h"

namespace gf {
namespace {
MemorySettingsStore& FallbackStore() {
    // Built on first use and kept, with its values, while another store is installed.
    static MemorySettingsStore store;
    return store;
}
SettingsStore* g_active = nullptr;
}  // namespace

SettingsStore& ActiveSettings() { return g_active ? *g_active : FallbackStore(); }

void SetActiveSettings(SettingsStore* store) { g_active = store; }

}  // namespace gf
