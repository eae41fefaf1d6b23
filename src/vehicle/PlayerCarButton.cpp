/*
 * Works out each frame, from the camera's target and the player car's controller, whether a button
 * is shown.
 */
#include "vehicle/PlayerCarButton.h"

#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleControl.h"

namespace gf {

void PlayerCarButton::OnUpdate() {
    SceneObject* face = button.Get();
    const VehicleCamera* view = camera.Get();
    if (!face || !view) return;
    SceneObject* playerCar = view->PlayerCar();
    const VehicleControl* controller = playerCar ? playerCar->GetComponent<VehicleControl>() : nullptr;
    // A missing car or controller hides the button, just as a cleared activeControl does.
    const bool shown = controller && controller->activeControl && view->target.Get() != playerCar;
    if (face->ActiveSelf() != shown) face->SetActive(shown);
}

}  // namespace gf
