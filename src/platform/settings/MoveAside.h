#pragma once

#include <filesystem>
#include <optional>

namespace gf {

/// Renames a database file that cannot be used to "<name>.corrupt-<UTC time>" in the same
/// directory ("-2", "-3"… appended while that name is taken), so the player's data is kept for
/// inspection and a fresh database can take its place. Its "-wal" and "-shm" companions move
/// along under the matching names: a journal left behind would otherwise be replayed into the
/// fresh database. Nothing is ever deleted.
/// Returns the new path of the database file, or nullopt when it or a companion could not be moved.
std::optional<std::filesystem::path> MoveDatabaseAside(const std::filesystem::path& dbFile);

}  // namespace gf
