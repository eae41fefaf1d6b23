#pragma once

namespace gf {

class VehicleControl;

/// Drive step 10.4, run once per wheel (four times a step), `dt` the physics step. While the
/// driver asks for boost in gear 2 or higher above speed 50, armed and steering less than 0.2,
/// the reserve drains by 10 per second per call (2.5 s for a full reserve) and the engine uses
/// shiftPower, with the nitro sound and the exhaust particles rising. Otherwise the reserve
/// refills by 5 per second per call (5 s), re-arming above 20, and the exhaust dies down.
/// An undrawn run keeps the reserve and the torque but leaves the sound and exhaust alone.
void ApplyBoost(VehicleControl& car, float dt);

}  // namespace gf
