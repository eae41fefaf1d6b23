#pragma once

namespace gf {

/// Where a car's driving inputs come from. There is no value 0.
enum class ControlMode : int {
    simple = 1,         ///< keyboard axes "Horizontal" / "Vertical", "Jump" handbrake, Shift boost
    touch = 2,          ///< on-screen pedals, steering, handbrake and boost written by the dashboard
    Ai_ = 3,            ///< the AI driver's inputs through VehicleControl::Move
    Accelrometer_ = 4,  ///< device tilt steers; on-screen pedals give the throttle
    Idle = 5,           ///< no steering or throttle, handbrake on
};

}  // namespace gf
