#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/WheelTypes.h"
#include "platform/scene/Component.h"

namespace gf {

class RigidBody;

namespace detail {
class WheelSolver;
}

/// A ray-cast wheel on the nearest RigidBody up its hierarchy. The object's position is the
/// wheel centre at full compression; the suspension extends `suspensionDistance` along the
/// object's −Y. Each physics step (inside the physics world's step, before the body is
/// integrated) the wheel casts for the ground, applies its suspension force, spins under
/// motor and brake torque and solves tyre friction; the results below describe that step.
///
/// The wheel is no collision object: other bodies do not hit it, and its ray ignores its own
/// body's colliders and every trigger, and sees the layers its object's layer collides with.
/// Fields are read every step; out-of-range values are clamped to safe ones.
class WheelCollider : public Component {
public:
    float radius = 0.5f;              ///< m
    float mass = 20.0f;               ///< kg, gives the spin inertia ½·m·r² unless `inertia` is set
    float inertia = 0.0f;             ///< kg·m²; 0 derives it from mass and radius
    float suspensionDistance = 0.3f;  ///< suspension travel, m
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    float motorTorque = 0.0f;  ///< N·m, positive drives forward
    float brakeTorque = 0.0f;  ///< N·m, never negative
    float steerAngle = 0.0f;   ///< degrees about the object's Y, positive turns toward +X

    /// Wheel speed in revolutions per minute, positive rolling forward.
    float Rpm() const;
    /// True (and `hit` filled) when the wheel touched the ground in the last step.
    bool GetGroundHit(WheelHit& hit) const;
    bool IsGrounded() const { return grounded_; }
    /// Suspension compression of the last step, 0 (extended) .. suspensionDistance.
    float Compression() const { return compression_; }
    /// The visible wheel's pose: centre after suspension travel, turned by steer and spin.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    /// The body the wheel pushes, or null while it has none.
    RigidBody* AttachedRigidbody() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class detail::WheelSolver;

    RigidBody* body_ = nullptr;
    float omega_ = 0.0f;        // rad/s
    float spinDegrees_ = 0.0f;  // visual spin angle
    float compression_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_;
};

}  // namespace gf
