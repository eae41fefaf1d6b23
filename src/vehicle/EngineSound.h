#pragma once

namespace gf {

class VehicleControl;

/// Drive step 13, last: the three-layer engine mix. Pitch = clamp(1.2 + (motorRPM − idleRPM) /
/// (shiftUpRPM − idleRPM), 1, 10). At pitch exactly 1 the idle layer comes up, the low layer
/// settles at 0.5 and the high one fades, pitches untouched. Otherwise the idle layer follows
/// 1.8 − Pitch; revving up (Pitch rising or throttle on) with no gear change fading (shiftTime
/// 0) brings in the high layer over the low one, else the low layer over the high one; both
/// layers then play at Pitch, and PitchDelay remembers it.
void UpdateEngineSound(VehicleControl& car);

}  // namespace gf
