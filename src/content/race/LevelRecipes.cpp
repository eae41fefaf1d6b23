/*
 * Caches the parsed level list and reads it again only when the content directory changes, which
 * invalidates spans returned earlier.
 */
#include "content/race/LevelRecipes.h"

#include <filesystem>
#include <vector>

#include "content/ContentFile.h"
#include "content/race/LevelFile.h"

namespace gf {

std::span<const LevelRecipe> LevelRecipes() {
    static std::filesystem::path readFrom;
    static std::vector<LevelRecipe> levels;
    if (levels.empty() || readFrom != ContentDir()) {
        readFrom = ContentDir();
        levels = LoadLevels().levels;
    }
    return levels;
}

}  // namespace gf
