#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <string>

namespace gf {

/// The whole text of a content file, or nothing when it cannot be read.
std::optional<std::string> ReadContentFile(const std::filesystem::path& file);

/// data/<folder>/<name>.json in the game's data directory.
std::filesystem::path ContentPath(const char* folder, std::string_view name);

}  // namespace gf
