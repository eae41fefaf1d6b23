/*
 * Turns a car's state and a target pose into steering and pedal values. ReadAiCarState and
 * ReadAiTarget copy the engine objects into plain structs, and ComputeAiDrive works on those
 * copies, taking its speed from DesiredSpeed and its sideways shift from either the avoidance
 * values or LateralWander. Nothing is kept between calls: time and the per-car noise offset come
 * in through AiWander.
 */
#include "race/AiDriveDecision.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/math/MathUtil.h"
#include "platform/math/Noise.h"
#include "platform/math/Rotation.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Transform.h"
#include "vehicle/VehicleControl.h"

namespace gf {
namespace {
// Above this fraction of top speed the car travels along its velocity, not its nose.
constexpr float kVelocityHeadingFraction = 0.1f;

glm::vec3 TravelDirection(const AiCarState& car) {
    if (glm::length(car.velocity) > kVelocityHeadingFraction * car.topSpeed) return car.velocity;
    return car.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
}

// Caution is a blend weight between top speed and its cautious fraction. With a top speed of 100
// and the default factor 0.05, a caution of 0.5 gives 52.5 and a caution of 1 gives 5.
float DesiredSpeed(const VehiclAIControlSettings& s, const AiCarState& car, const AiTarget& target) {
    const float top = car.topSpeed;
    const float spin = car.angularSpeed * s.m_CautiousAngularVelocityFactor;
    float caution = 0.0f;
    switch (s.m_BrakeCondition) {
        case BrakeCondition::NeverBrake: return top;
        case BrakeCondition::TargetDirectionDifference: {
            const float approach = Angle(target.forward, TravelDirection(car));
            // The larger of spin and heading difference counts, not their sum. With the defaults,
            // 0.5 rad/s reads as 15 degrees and outweighs a difference of 10, so caution is 15 /
            // 50 = 0.3.
            caution = InverseLerp(0.0f, s.m_CautiousMaxAngle, std::max(spin, approach));
            break;
        }
        case BrakeCondition::TargetDistance: {
            // The range runs from far to 0, so the value grows as the car closes in: at the
            // default 100, a target 25 away gives 0.75.
            const float near = InverseLerp(s.m_CautiousMaxDistance, 0.0f, glm::distance(car.position, target.position));
            caution = std::max(near, InverseLerp(0.0f, s.m_CautiousMaxAngle, spin));
            break;
        }
    }
    return Lerp(top, top * s.m_CautiousSpeedFactor, caution);
}

// The per-car offset is the second noise coordinate, so cars with different offsets read different
// rows at the same moment.
float Noise(double time, float rate, float offset) { return PerlinNoise(static_cast<float>(time) * rate, offset); }
}  // namespace

AiDriveInputs ComputeAiDrive(const VehiclAIControlSettings& s, const AiCarState& car, const AiTarget& target,
                             const AiWander& wander) {
    float desired = DesiredSpeed(s, car, target);
    float shift = 0.0f;
    // Avoidance replaces the wander instead of adding to it, so the noise cannot push the car back
    // toward the traffic it is passing.
    if (wander.time < wander.avoidUntil) {
        desired *= wander.avoidSlowdown;
        shift = wander.avoidPathOffset;
    } else {
        shift = LateralWander(s, wander);
    }
    const glm::vec3 aim = target.position + target.right * shift;

    // With the defaults, 10 units too slow gives 10 × 0.04 = 0.4 throttle, while 10 too fast
    // already clamps to full braking.
    const float sensitivity = desired < car.speed ? s.m_BrakeSensitivity : s.m_AccelSensitivity;
    const float wanderFactor = (1.0f - s.m_AccelWanderAmount) +
                               Noise(wander.time, s.m_AccelWanderSpeed, wander.randomPerlin) * s.m_AccelWanderAmount;
    const float accel = Clamp((desired - car.speed) * sensitivity, -1.0f, 1.0f) * wanderFactor;

    // In the car's own frame x points right and z ahead, so a positive angle means the aim lies to
    // the right. At the default sensitivity, 10 degrees gives half lock and 20 or more gives full
    // lock.
    const glm::vec3 local = glm::inverse(car.rotation) * (aim - car.position);
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    const float steering = Clamp(angle * s.m_SteerSensitivity, -1.0f, 1.0f) * Sign(car.speed);

    return {steering, accel, accel, 0.0f, glm::length(local) < s.m_ReachTargetThreshold};
}

float LateralWander(const VehiclAIControlSettings& s, const AiWander& wander) {
    return (2.0f * Noise(wander.time, s.m_LateralWanderSpeed, wander.randomPerlin) - 1.0f) * s.m_LateralWanderDistance;
}

AiDriveInputs StoppedAiDrive() { return {0.0f, 0.0f, -1.0f, 1.0f, false}; }

// Without a body, velocity and angular speed stay 0, so spin adds no caution and the travel
// direction falls back to the nose.
AiCarState ReadAiCarState(const VehicleControl& car, const RigidBody* body) {
    const Transform& transform = car.GetTransform();
    AiCarState state;
    state.position = transform.Position();
    state.rotation = transform.Rotation();
    if (body) {
        state.velocity = body->Velocity();
        state.angularSpeed = glm::length(body->AngularVelocity());
    }
    state.speed = car.speed;
    state.topSpeed = car.carSetting.LimitForwardSpeed;
    return state;
}

AiTarget ReadAiTarget(const Transform& target) {
    const glm::vec3 position = target.Position();
    // Forward and Right, from one read of the rotation.
    const glm::quat rotation = target.Rotation();
    return {position, rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(1, 0, 0)};
}

}  // namespace gf
