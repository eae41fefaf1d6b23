/*
 * Takes activeControl from each car that has it and remembers just those cars, so that the release
 * does not switch on a car that was already off.
 */
#include "race/GridHold.h"

#include "platform/scene/World.h"
#include "vehicle/VehicleControl.h"

namespace gf {

void GridHold::OnEnabled() { HoldEveryCar(); }

void GridHold::OnPhysicsStep() { HoldEveryCar(); }

void GridHold::OnDisabled() {
    for (const Ref<VehicleControl>& car : held_) {
        if (VehicleControl* control = car.Get()) control->activeControl = true;
    }
    held_.clear();
}

void GridHold::HoldEveryCar() {
    for (VehicleControl* car : GetWorld().EachComponent<VehicleControl>()) {
        // A car already held is skipped, so it enters held_ again only if something gave its
        // controls back meanwhile.
        if (!car->activeControl) continue;
        car->activeControl = false;
        held_.emplace_back(*car);
    }
}

}  // namespace gf
