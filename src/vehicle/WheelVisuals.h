#pragma once

namespace gf {

struct WheelComponent;

/// The drive step's wheel look for one wheel in a drawn run (`shown`; nothing otherwise), `dt`
/// the physics step: the visual spin follows the collider's rpm (wrapped to [0, 360)), the
/// visual steer eases 10 % toward the collider's steer angle (the one set in the previous
/// step), and the visible wheel takes both as its local Euler angles (spin, steer, 0).
void UpdateWheelVisuals(WheelComponent& wheel, float dt, bool shown);

}  // namespace gf
