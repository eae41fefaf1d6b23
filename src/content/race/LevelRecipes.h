#pragma once

#include <span>

namespace gf {

/// One level of the race, as the game ships it: the track raced, laps, rivals, the clock of
/// timed mode and the briefing's text.
struct LevelRecipe {
    const char* track;  ///< track file name under data/tracks
    int laps;
    int opponents;
    bool timeBased;
    float seconds;
    const char* instruction;
};

/// The gameplay scene's levels in order: level number n is entry n - 1. The level map shows one
/// button for each.
std::span<const LevelRecipe> LevelRecipes();

}  // namespace gf
