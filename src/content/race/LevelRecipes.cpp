#include "content/race/LevelRecipes.h"

#include <array>

namespace gf {
namespace {

constexpr std::array<LevelRecipe, 3> kLevels{{
    {"harbour", 2, 3, false, 0.0f,
     "Two laps of the Harbour Loop against three rivals.\nFinish first or second to win."},
    {"canyon", 2, 4, true, 240.0f,
     "Climb the Canyon Run against four rivals.\nFinish in the top two - against the clock in timed mode."},
    {"harbour", 3, 5, true, 300.0f,
     "Three laps of the Harbour Loop, five rivals, no mercy.\nWin this one to become champion."},
}};

}  // namespace

std::span<const LevelRecipe> LevelRecipes() { return kLevels; }

}  // namespace gf
