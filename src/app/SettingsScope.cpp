/*
 * Opens the run's settings file and makes it the active store before resetting both singletons.
 * The destructor resets Preferences while that store is still active.
 */
#include "app/SettingsScope.h"

#include <optional>

#include "app/CommandLine.h"
#include "core/GameManager.h"
#include "core/Preferences.h"
#include "platform/settings/ActiveSettings.h"
#include "platform/settings/DataDir.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace gf {

SettingsScope::SettingsScope(const CommandLine& options, std::ostream& err) {
    const auto commandLineDir =
        options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt;
    const auto dir = ResolveDataDir(commandLineDir, ProcessEnvironment());
    store_ = SqliteSettingsStore::Open(SettingsFilePath(dir), err);
    SetActiveSettings(store_.get());
    GameManager::ResetInstance();
    Preferences::ResetInstance();
}

SettingsScope::~SettingsScope() {
    Preferences::ResetInstance();
    // Cleared here because store_ is freed only after this body ends.
    SetActiveSettings(nullptr);
}

}  // namespace gf
