#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gf {

/// Reads one environment variable: its value, or nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The lookup over this process's real environment.
EnvLookup ProcessEnvironment();

/// The directory the game keeps its persistent data in, first match wins:
///  1. commandLineDir (the --data-dir option),
///  2. $GRIDFIRE_DATA_DIR,
///  3. $XDG_DATA_HOME/gridfire (ignored unless absolute, as the XDG spec asks),
///  4. $HOME/.local/share/gridfire,
///  5. "gridfire-data" under the working directory when not even HOME is known.
/// Empty values count as unset. The directory is not created here.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& commandLineDir, const EnvLookup& env);

/// The settings database inside a data directory.
std::filesystem::path SettingsFilePath(const std::filesystem::path& dataDir);

}  // namespace gf
