#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/race/LevelRecipes.h"

namespace gf {

inline constexpr std::size_t kMaxLevels = 20;

/// The level list read: the levels of the file, or the game's own three when the file has any
/// problem (a half-read list would renumber levels and their unlocks); each problem is
/// "<file>:<line>: <what>" and is also logged.
struct LevelsLoad {
    std::vector<LevelRecipe> levels;
    std::vector<std::string> problems;
};

/// Reads {"levels": [{"track", "car", "laps", "opponents", "timeBased", "seconds", "instruction"}…]}
/// (1 to kMaxLevels levels); the track and the rivals' car must name files of the content
/// directory. Never throws.
LevelsLoad ParseLevels(std::string_view text, const std::string& sourceName);
/// levels.json of the content directory (LevelRecipes() keeps what it gives).
LevelsLoad LoadLevels();

}  // namespace gf
