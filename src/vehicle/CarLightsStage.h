#pragma once

namespace gf {

class VehicleControl;

/// Drive step 8. Brake lights fade toward intensity 8 while the handbrake is on, the throttle
/// is negative or the car stands (speed < 1), else toward 0; reverse lights fade toward 8 in
/// gear 0 above speed 2. Both move by 0.5 a step, and a light is enabled exactly while its
/// intensity is not 0.
void UpdateCarLights(VehicleControl& car);

}  // namespace gf
