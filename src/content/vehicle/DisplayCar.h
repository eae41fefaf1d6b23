#pragma once

#include <string>

namespace gf {

class SceneObject;
class World;
struct CarTuning;

/// A car to look at rather than drive (the showroom's): the drawn body and wheels of
/// AddCarLooks at the tuning's wheel positions, with no rigid body, collider, sound or
/// controls. The root is placed so the tyres stand on its parent's origin.
SceneObject& BuildDisplayCar(World& world, const CarTuning& tuning, std::string name, SceneObject* parent);

}  // namespace gf
