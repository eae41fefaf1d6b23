#pragma once

#include <array>

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace gf {

class VehicleCamera;
class World;

/// Object paths of the pause dialog's steering choice.
namespace steering_ui {
inline constexpr const char* kTouch = "Dialogs/Pause/Steering/Touch";
inline constexpr const char* kTilt = "Dialogs/Pause/Steering/Tilt";
}  // namespace steering_ui

/// Marks the chosen steering (GameManager::Controls_Id: 0 touch, 1 tilt) on its two buttons.
class SteeringMarks : public Component {
public:
    /// The "Selected" marks of the touch and the tilt button.
    std::array<Ref<SceneObject>, 2> marks;

    void OnUpdate() override;
};

/// Adds a "STEERING  TOUCH | TILT" row to `panel` (the pause dialog), its buttons bound to the
/// camera's Mode_Touch and Mode_Accelorometer, the current choice marked.
void AddSteeringChoice(World& world, SceneObject& panel, VehicleCamera& camera);

}  // namespace gf
