#pragma once

namespace gf {

class SceneLoadContext;

/// Object names of the gameplay scene that hosts and tests look up.
namespace gameplay {
inline constexpr const char* kController = "GameController";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr int kPlayerCarCount = 4;
/// Name of selectable player car `index` (0 to 3).
const char* PlayerCarName(int index);
/// Car file (under data/cars) of selectable player car `index` (0 to 3).
const char* PlayerCarFile(int index);
}  // namespace gameplay

/// Builds the gameplay scene (one race): the race controller with its sounds and level records,
/// the four selectable player cars, each level's track and opponents under its level object,
/// the chase camera, the HUD and the race dialogs.
void BuildGameplayScene(SceneLoadContext& context);

}  // namespace gf
