#pragma once

namespace gf {

class SceneLoadContext;

/// Object paths of the mode selection screen (tests, scripted taps, screenshots).
namespace mode_ui {
inline constexpr const char* kCanvas = "ModeSelection";
inline constexpr const char* kContinue = "ModeSelection/Continue";
inline constexpr const char* kLoading = "ModeSelection/Loading";
/// Names of the mode buttons (children of the canvas), by game mode.
inline constexpr const char* kModeButtons[] = {"CombatRace", "Race", "TimeTrial"};
}  // namespace mode_ui

/// Scene 1: one button per game mode with a line on what it is, the chosen one marked,
/// continue and back, and the loading cover shown while continue waits.
void BuildModeSelectionScene(SceneLoadContext& context);

}  // namespace gf
