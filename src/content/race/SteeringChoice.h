#pragma once

namespace gf {

class SceneObject;
class VehicleCamera;
class World;

/// Object paths of the pause dialog's steering choice.
namespace steering_ui {
inline constexpr const char* kTouch = "Dialogs/Pause/Steering/Touch";
inline constexpr const char* kTilt = "Dialogs/Pause/Steering/Tilt";
}  // namespace steering_ui

/// Adds a "STEERING  TOUCH | TILT" row to `panel` (the pause dialog), its buttons bound to the
/// camera's Mode_Touch and Mode_Accelorometer, the current choice marked (SteeringMarks).
void AddSteeringChoice(World& world, SceneObject& panel, VehicleCamera& camera);

}  // namespace gf
