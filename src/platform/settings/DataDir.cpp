/*
 * Derives paths from the command line and an injected environment lookup, creating nothing on
 * disk.
 */
#include "platform/settings/DataDir.h"

#include <cstdlib>

namespace gf {
namespace {
// Folds unset and empty into nullopt, so the caller moves on to its next candidate.
std::optional<std::filesystem::path> NonEmpty(const EnvLookup& env, std::string_view name) {
    std::optional<std::string> value = env(name);
    if (!value || value->empty()) return std::nullopt;
    return std::filesystem::path(*value);
}
}  // namespace

EnvLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a terminated string, which a string_view does not promise.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLineDir, const EnvLookup& env) {
    if (commandLineDir && !commandLineDir->empty()) return *commandLineDir;
    if (auto dir = NonEmpty(env, "GRIDFIRE_DATA_DIR")) return *dir;
    // A relative value falls through: with XDG_DATA_HOME=data and HOME=/home/u the result is
    // /home/u/.local/share/gridfire.
    if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "gridfire";
    if (auto home = NonEmpty(env, "HOME")) return *home / ".local" / "share" / "gridfire";
    return "gridfire-data";
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& dataDir) { return dataDir / "settings.db"; }

}  // namespace gf
