#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gf {

/// The whole text of a content file, or nothing when it is not a readable regular file. At
/// most one byte more than kMaxContentBytes is read, so the parse can refuse an oversized file.
std::optional<std::string> ReadContentFile(const std::filesystem::path& file);

/// The content the game ships with: share/gridfire beside the bin/ folder of an installed
/// binary, else the data/ folder of the source tree it was built from.
std::filesystem::path BuiltInContentDir();

/// Reads content from `dir` from now on (--content-dir); an empty path restores the built-in
/// content. Set once at start-up, before any scene is built.
void SetContentDir(std::filesystem::path dir);
/// The folder content files are read from.
std::filesystem::path ContentDir();

/// Why `dir` cannot serve as a content directory ("" when it can): it must be a folder holding
/// the cars/, tracks/ and weapons/ folders.
std::string ContentDirProblem(const std::filesystem::path& dir);

/// <content dir>/<folder>/<name>.json.
std::filesystem::path ContentPath(const char* folder, std::string_view name);

}  // namespace gf
