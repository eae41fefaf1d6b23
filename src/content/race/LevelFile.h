#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

/// One level of the race, as levels.json describes it.
struct LevelRecipe {
    std::string track = "harbour";  ///< tracks/<track>.json: letters, digits, '-' and '_' only
    int laps = 2;                   ///< 1 to 99
    int opponents = 3;              ///< 0 to kMaxOpponents
    bool timeBased = false;         ///< the race clock runs in the timed mode
    float seconds = 0.0f;           ///< that clock: a whole number of seconds, 1 to 3600
    std::string instruction;        ///< the briefing, at most 1000 bytes
};

inline constexpr int kMaxOpponents = 5;
inline constexpr std::size_t kMaxLevels = 20;

/// The level list read: the levels of the file, or the game's own three when the file has any
/// problem (a half-read list would renumber levels and their unlocks); each problem is
/// "<file>:<line>: <what>" and is also logged.
struct LevelsLoad {
    std::vector<LevelRecipe> levels;
    std::vector<std::string> problems;
};

/// Reads {"levels": [{"track", "laps", "opponents", "timeBased", "seconds", "instruction"}…]}
/// (1 to kMaxLevels levels). Never throws.
LevelsLoad ParseLevels(std::string_view text, const std::string& sourceName);
/// levels.json of the content directory.
LevelsLoad LoadLevels();

}  // namespace gf
