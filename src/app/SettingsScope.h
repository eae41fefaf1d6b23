#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

namespace gf {

struct CommandLine;
class SettingsStore;

/// Installs a run's settings store (the SQLite database in the data directory the options
/// and the environment choose) for as long as the scope lives, with fresh game-state
/// singletons; afterwards no store is active. A --race run without --data-dir is a demo: it
/// keeps its settings in a fresh temporary folder, removed afterwards, so it never changes the
/// player's saved game.
class SettingsScope {
public:
    SettingsScope(const CommandLine& options, std::ostream& err);
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    std::unique_ptr<SettingsStore> store_;
    std::filesystem::path throwAwayDir_;
};

}  // namespace gf
