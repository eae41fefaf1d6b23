#pragma once

namespace gf {

class Input;
class VehicleControl;

/// Drive steps 3 and 4: sets the car's steer, accel, brake and shift from its controlMode
/// (keyboard, on-screen controls, AI, tilt or idle), or zeroes them while activeControl is
/// clear; then no throttle at all when neither axle drives. `input` may be null (no input
/// service): keys, axes and tilt then read as untouched.
void ReadDriverInputs(VehicleControl& car, const Input* input);

}  // namespace gf
