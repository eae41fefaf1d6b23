#pragma once

#include <iosfwd>
#include <memory>

namespace gf {

struct CommandLine;
class SettingsStore;

/// Installs a run's settings store (the SQLite database in the data directory the options
/// and the environment choose) for as long as the scope lives, with fresh game-state
/// singletons; afterwards no store is active.
class SettingsScope {
public:
    SettingsScope(const CommandLine& options, std::ostream& err);
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace gf
