/*
 * Turns the positions and velocities of the other cars into the avoidance part of a driver's
 * wander state. The car list is rebuilt only when the scene's structure version changes, while
 * positions and velocities are read afresh on every call. AvoidOtherCars judges the situation, and
 * its answer is applied gradually through the shift carried in `wander`.
 */
#include "race/TrafficWatch.h"

#include <cmath>

#include "core/GameLayers.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "vehicle/VehicleControl.h"

namespace gf {

void TrafficWatch::Update(const World& world, const SceneObject& self, const AiCarState& car,
                          const VehiclAIControlSettings& settings, float step, AiWander& wander) {
    if (!carsKept_ || carsVersion_ != world.StructureVersion()) {
        cars_.clear();
        for (const VehicleControl* found : world.EachComponent<VehicleControl>()) cars_.push_back(found);
        carsVersion_ = world.StructureVersion();
        carsKept_ = true;
    }
    others_.clear();
    for (const VehicleControl* other : cars_) {
        const SceneObject& object = other->Object();
        // A destroy asked for this frame leaves the structure as it is until the frame's end.
        if (&object == &self || object.IsBeingDestroyed() || object.Layer() == layers::kRetiredCar) continue;
        // A car without a body counts as standing still.
        const RigidBody* body = object.GetComponent<RigidBody>();
        others_.push_back({object.GetTransform().Position(), body ? body->Velocity() : glm::vec3(0.0f)});
    }
    const AiAvoidance avoid = AvoidOtherCars(car, others_, sideStep);
    const float free = LateralWander(settings, wander);
    const bool avoiding = wander.time < wander.avoidUntil;
    // Starts from the held shift while avoidance is in force, otherwise from the wander, so a new
    // pass begins where the car already aims.
    const float from = avoiding ? wander.avoidPathOffset : free;
    // With a car in the way but no side chosen, the goal equals the start and the shift stays put.
    const float goal = avoid.sideChosen ? avoid.pathOffset : (avoid.active ? from : free);
    // At a rate of 4 and a step of 0.02 the shift moves at most 0.08 units per call.
    wander.avoidPathOffset = MoveTowards(from, goal, shiftRate * step);
    // After a pass the shift eases back to the wander, at full speed, before letting go.
    const bool easingBack = !avoid.active && std::abs(wander.avoidPathOffset - free) > shiftRate * step;
    if (!avoid.active && !easingBack) return;
    wander.avoidSlowdown = avoid.active ? avoid.slowdown : 1.0f;
    wander.avoidUntil = wander.time + step;
}

}  // namespace gf
