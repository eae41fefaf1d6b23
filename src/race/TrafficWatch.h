#pragma once

#include <cstdint>
#include <vector>

#include "race/AiAvoidance.h"
#include "race/AiDriveDecision.h"

namespace gf {

class SceneObject;
class VehicleControl;
class World;

/// One driver's eye on the traffic: every call it gathers the other cars of the race (every
/// active car controller but its own, leaving out cars retired from the race, which the others
/// pass through), asks AvoidOtherCars what to do and updates the avoidance state of `wander`:
/// while a car is in the way the state holds for this step, with its desired-speed factor and
/// a sideways shift that moves toward the pass at `shiftRate`; afterwards the shift eases back
/// to the wander at the same rate before the state lets go, so the aim point never jumps.
class TrafficWatch {
public:
    float sideStep = 3.0f;   ///< sideways aim shift of a pass at its narrowest, world units
    float shiftRate = 4.0f;  ///< world units per second

    /// `wander` carries the time and noise offset in, and the avoidance state in and out;
    /// `step` is the time since the last call.
    void Update(const World& world, const SceneObject& self, const AiCarState& car,
                const VehiclAIControlSettings& settings, float step, AiWander& wander);

private:
    std::vector<AiOtherCar> others_;  // kept between calls so that a steady race allocates nothing
    /// The car controllers the world's walk finds, kept while the scene's structure stands.
    std::vector<const VehicleControl*> cars_;
    std::uint64_t carsVersion_ = 0;
    bool carsKept_ = false;
};

}  // namespace gf
