#pragma once

#include <span>
#include <string>

namespace gf {

/// One level of the race: the track raced, laps, rivals, the clock of timed mode and the
/// briefing's text, with the limits levels.json must keep to.
struct LevelRecipe {
    std::string track = "harbour";  ///< tracks/<track>.json: letters, digits, '-' and '_', at most 64
    std::string rivalCar = "rival";  ///< cars/<rivalCar>.json, the rivals' car; a name as for the track
    int laps = 2;                   ///< 1 to 99
    int opponents = 3;              ///< 0 to kMaxOpponents
    bool timeBased = false;         ///< the race clock runs in the timed mode
    float seconds = 0.0f;           ///< that clock: a whole number of seconds, 1 to 3600
    std::string instruction;        ///< the briefing, at most 1000 bytes
    float rivalPace = 1.0f;         ///< factor on the rivals' engine power and top speed, 0.5 to 2
};

inline constexpr int kMaxOpponents = 5;

/// The gameplay scene's levels in order: level number n is entry n - 1. The level map shows one
/// button for each. Read from levels.json of the content directory (see LevelFile.h) the first
/// time they are asked for there.
std::span<const LevelRecipe> LevelRecipes();

}  // namespace gf
