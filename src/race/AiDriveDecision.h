#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gf {

class RigidBody;
class Transform;
class VehicleControl;

/// Which caution rule sets the AI driver's desired speed.
enum class BrakeCondition : int {
    NeverBrake = 0,                 ///< always the top speed
    TargetDirectionDifference = 1,  ///< slower the more the target's heading differs from the travel
    TargetDistance = 2,             ///< slower the nearer the target (and while spinning)
};

/// The AI driver's tuning (the serialised settings of VehiclAIControl, defaults as created).
struct VehiclAIControlSettings {
    float m_CautiousSpeedFactor = 0.05f;            ///< fraction of top speed kept at full caution
    float m_CautiousMaxAngle = 50.0f;               ///< degrees at which angle caution is full
    float m_CautiousMaxDistance = 100.0f;           ///< target distance where distance caution starts
    float m_CautiousAngularVelocityFactor = 30.0f;  ///< body angular speed (rad/s) to spin degrees
    float m_SteerSensitivity = 0.05f;               ///< steering per degree to the aim point
    float m_AccelSensitivity = 0.04f;               ///< throttle per speed unit below desired
    float m_BrakeSensitivity = 1.0f;                ///< brake per speed unit above desired
    float m_LateralWanderDistance = 3.0f;           ///< largest sideways aim shift, world units
    float m_LateralWanderSpeed = 0.1f;              ///< rate of the sideways wander
    float m_AccelWanderAmount = 0.1f;               ///< depth of the throttle wander, 0 to 1
    float m_AccelWanderSpeed = 0.1f;                ///< rate of the throttle wander
    BrakeCondition m_BrakeCondition = BrakeCondition::TargetDistance;
    float m_ReachTargetThreshold = 2.0f;  ///< aim offset that counts as reached
};

/// The car as the AI driver sees it.
struct AiCarState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};   ///< body velocity, world units per second
    float angularSpeed = 0.0f;  ///< length of the body's angular velocity, radians per second
    float speed = 0.0f;         ///< the controller's `speed` (negative when reversing)
    float topSpeed = 0.0f;      ///< the controller's carSetting.LimitForwardSpeed
};

/// The point the car chases: its position and its forward and right axes.
struct AiTarget {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};

/// Per-car noise and the avoidance state of the driver.
struct AiWander {
    double time = 0.0;             ///< game time, seconds
    float randomPerlin = 0.0f;     ///< per-car offset into the noise, 0 to 100
    double avoidUntil = 0.0;       ///< game time until which the avoidance values apply
    float avoidSlowdown = 0.0f;    ///< desired-speed factor while avoiding
    float avoidPathOffset = 0.0f;  ///< sideways aim offset while avoiding
};

/// What VehicleControl::Move receives, and whether the aim point has been reached.
struct AiDriveInputs {
    float steering = 0.0f;
    float accel = 0.0f;
    float footbrake = 0.0f;
    float handbrake = 0.0f;
    bool reachedTarget = false;  ///< the aim point is nearer than m_ReachTargetThreshold
};

/// The AI driver's decision while driving, a pure function of its inputs:
/// 1. travel direction: the car's forward axis, or its velocity above 0.1 × top speed (world
///    units per second compared with the controller's speed units, which the tuning is made for);
/// 2. desired speed from top speed by m_BrakeCondition (caution lerps it down to
///    top × m_CautiousSpeedFactor);
/// 3. aim point: the target shifted along its right axis, by the avoidance offset (desired
///    speed × slowdown) while `time` < `avoidUntil`, else by Perlin wander of up to
///    ±m_LateralWanderDistance;
/// 4. accel = clamp((desired − speed) × sensitivity, −1, 1) × a throttle wander factor in
///    [1 − m_AccelWanderAmount, 1], with m_BrakeSensitivity when desired < speed, else
///    m_AccelSensitivity; it serves as throttle and as footbrake (negative brakes);
/// 5. steering = clamp(atan2 of the aim point's local x and z, in degrees, × m_SteerSensitivity,
///    −1, 1) × sign(speed); handbrake 0.
AiDriveInputs ComputeAiDrive(const VehiclAIControlSettings& settings, const AiCarState& car, const AiTarget& target,
                             const AiWander& wander);

/// The sideways aim shift of the wander alone: (2 × noise − 1) × m_LateralWanderDistance.
float LateralWander(const VehiclAIControlSettings& settings, const AiWander& wander);

/// The inputs of a driver that is not driving: no steering or throttle, full footbrake,
/// handbrake on.
AiDriveInputs StoppedAiDrive();

/// Reads a car's state from its controller and (optional) body, for ComputeAiDrive. Lets any
/// car, the player's included, be driven by the AI's decision.
AiCarState ReadAiCarState(const VehicleControl& car, const RigidBody* body);
/// Reads the target's pose from its transform.
AiTarget ReadAiTarget(const Transform& target);

}  // namespace gf
