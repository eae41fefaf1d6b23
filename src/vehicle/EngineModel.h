#pragma once

namespace gf {

// The car's engine-speed model, as pure functions of the step's values.

/// The drive wheels' rpm the engine follows: the mean over `driveWheels` when at least two
/// contributed, else the sum itself.
float DriveWheelRpm(float rpmSum, int driveWheels);

/// Engine speed after one step: 95 % of the old value plus 5 % of |wheel rpm × gear ratio|.
/// Above `maxRpm` the rev limiter drops it back to `limiterRpm` (not a clamp at `maxRpm`).
float NextMotorRpm(float motorRPM, float wheelRpm, float gearRatio, float maxRpm, float limiterRpm);

/// The efficiency band of an engine speed: the integer part of motorRPM / bandWidth, limited
/// to [0, bandCount − 1]. A non-positive width or a non-finite speed gives band 0.
int EfficiencyBand(float motorRPM, float bandWidth, int bandCount);

}  // namespace gf
