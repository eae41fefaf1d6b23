#pragma once

#include <string>

namespace gf {

class Button;
class SceneObject;
class World;

/// Object paths of the level map (for tests, scripted taps and screenshots).
namespace level_map_ui {
inline constexpr const char* kCanvas = "LevelMap";
inline constexpr const char* kBack = "LevelMap/Back";
inline constexpr const char* kChangeCar = "LevelMap/ChangeCar";
inline constexpr const char* kLoading = "LevelMap/Loading";
inline constexpr const char* kProgress = "LevelMap/Loading/Progress";
/// Name of the button of level `level` (1-based): "Level1", "Level2" …
std::string LevelButtonName(int level);
/// Its object path: "LevelMap/Level1" …
std::string LevelButtonPath(int level);
}  // namespace level_map_ui

/// The level map as built: its canvas and the button that goes back to the showroom.
struct LevelMap {
    SceneObject& canvas;
    Button& changeCar;
};

/// Builds the level map for game mode `mode` over a dimmed stage: a card button per level of
/// the race scene (its number, track name and laps, the clock in timed mode; a lock over the
/// locked ones), back to the menu in the top-left corner, "change car" in the bottom-left, and
/// the loading cover with its progress bar. The LevelSelect and the cards' lock marks live on a
/// root object of their own, so locking is decided when the scene starts even while the map
/// is hidden.
LevelMap BuildLevelMapScreen(World& world, int mode);

}  // namespace gf
