#pragma once

namespace gf {

class VehicleControl;
struct WheelHit;

/// The drive step's ground feedback for wheel `index`, `hit` its ground hit or null when airborne.
///
/// On the ground: when the car has a brakeParticlePerfab, the wheel's effect object is made on
/// its first contact (a clone named "WheelParticle" at the wheel, child of the car, with an
/// added positional audio source); the hitGround entries whose tag matches the ground collider
/// pick its clip (braking clip while braking or sliding sideways over 0.5 above speed 1, else
/// the rolling clip once the current one has ended) and particle colour; emission and volume
/// follow the rolling, braking and sliding rules. Then the visible wheel sits on the ground,
/// never above its rest height. In the air: the effect stops emitting (its sound is left) and
/// the visible wheel hangs at full suspension travel. A run that is never drawn (and so never
/// heard) only makes the effect object: emission, sound and the visible wheel are left as they are.
void UpdateWheelGroundEffects(VehicleControl& car, int index, const WheelHit* hit);

/// The effect object of wheel `index` (see above), made on its first contact in every run,
/// drawn or not: its particle system seeds itself from the run's random source, so leaving it
/// out would change what follows. All an undrawn run does of the ground effects.
void MakeWheelEffectObject(VehicleControl& car, int index);

}  // namespace gf
