/*
 * Ties each key's name and default together, so callers cannot read it with a different default.
 */
#include "core/StoredKeys.h"

#include "platform/settings/SettingsStore.h"

namespace gf {

int ReadKey(const SettingsStore& store, const StoredKey& key) { return store.GetInt(key.name, key.defaultValue); }

void WriteKey(SettingsStore& store, const StoredKey& key, int value) { store.SetInt(key.name, value); }

}  // namespace gf
