#pragma once

#include "platform/settings/SettingsStore.h"

namespace gf {

/// The store the running game reads and writes. The host installs one at start-up (SQLite in
/// the game, in-memory in tests); until then an in-memory store stands in, so game code never
/// finds it missing.
SettingsStore& ActiveSettings();
/// Installs the store for the rest of the run (the caller keeps ownership); null restores the
/// built-in in-memory store.
void SetActiveSettings(SettingsStore* store);

}  // namespace gf
