/*
 * Visits the whole car list on each call, so at most one listed car ends up driven.
 */
#include "vehicle/CarSwitch.h"

#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleControl.h"

namespace gf {

void CarSwitch::CurrentCarActive(int current) {
    VehicleCamera* camera = MyCamera ? MyCamera->GetComponent<VehicleCamera>() : nullptr;
    for (std::size_t i = 0; i < Cars.size(); ++i) {
        SceneObject* car = Cars[i].Get();
        VehicleControl* controller = car ? car->GetComponent<VehicleControl>() : nullptr;
        const bool chosen = static_cast<int>(i) == current;
        if (chosen && camera) {
            camera->target = car;
            camera->Switch = 0;
            // A chosen car without a VehicleControl still becomes the target, but the camera then
            // keeps the viewpoints it had before.
            if (controller) camera->cameraSwitchView = controller->carSetting.cameraSwitchView;
        }
        if (controller) controller->activeControl = chosen;
    }
}

}  // namespace gf
