#pragma once

namespace gf {

class LevelManager;
class SceneObject;
class World;

/// Object paths of the first-race tutorial, under the HUD.
namespace tutorial_ui {
inline constexpr const char* kTutorial = "HUD/Tutorial";
inline constexpr const char* kCard = "HUD/Tutorial/Card";
inline constexpr const char* kSkip = "HUD/Tutorial/Card/Panel/Skip";
/// Message n's button ("GOT IT", "OK", …) is "HUD/Tutorial/Card/Message<n>/Next", n from 1.
inline constexpr const char* kMessagePrefix = "HUD/Tutorial/Card/Message";
}  // namespace tutorial_ui

/// Whether this race opens the tutorial: level 1 for a player who has never started a race,
/// and never for the autopilot (demo races, benchmarks, the golden race).
bool WantsRaceTutorial(World& world);

/// The tutorial under the HUD canvas: short messages on the controls and the race rules, one
/// at a time on a card above the dashboard, each closed by its own button, the next one
/// following a few seconds later; SKIP closes them all. It opens once the race is under way.
void BuildRaceTutorial(World& world, SceneObject& hudCanvas, LevelManager& controller);

}  // namespace gf
