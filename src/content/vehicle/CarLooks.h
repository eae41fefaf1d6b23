#pragma once

namespace gf {

class SceneObject;
class World;
struct CarTuning;

/// Gives a built car its drawn shape: a painted body shaped from its outline (a lower
/// shell with bumpers, a cabin with glass), head and tail lamps, and a tyre with a rim on each
/// visible wheel object, so the wheels turn, steer and travel with the wheel visuals.
void AddCarLooks(World& world, SceneObject& car, const CarTuning& tuning);

}  // namespace gf
