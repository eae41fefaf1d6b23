#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace gf {

namespace detail {
struct BodyCore;
}

/// A simulated body. Its shape is the compound of the colliders on its object and on child
/// objects (down to the next RigidBody). After every physics step the object's transform
/// receives the body's pose; when game code moves the transform, the body is teleported there
/// before the next step (velocities kept).
///
/// Every setter works before the body is in a world (the values are kept and applied when it
/// joins). Forces in Force and Acceleration mode act during the next physics step.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return mass_; }
    /// Kilograms; non-positive or non-finite values become 1e-3 kg.
    void SetMass(float mass);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Radians per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    /// Centre of mass in the body's own coordinates (default: the object's origin). Setting the
    /// value it already has costs nothing; a new value rebuilds the compound shape offset.
    const glm::vec3& CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const glm::vec3& local);
    glm::vec3 WorldCenterOfMass() const;

    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body is moved only by MovePosition/MoveRotation or its transform; it pushes
    /// dynamic bodies and ignores forces.
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    /// Linear drag per second (0 = none): velocity shrinks by 1/(1 + drag·dt) each step.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);

    std::uint8_t Constraints() const { return constraints_; }
    /// A combination of RigidbodyConstraints flags.
    void SetConstraints(std::uint8_t constraints);

    // --- Forces ---------------------------------------------------------------------
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// In the body's own axes.
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// At a world point: also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    /// About the world axes.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// A push away from `center` of `force` scaled by 1 − distance/radius (nothing beyond
    /// `radius`), applied at the body's closest point to the centre; the centre is taken
    /// `upwardsModifier` metres lower for the direction, which lifts the body.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // --- Pose -----------------------------------------------------------------------
    /// The body's pose (its object's origin and rotation) after the last step.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Kinematic: moves there during the next step (contacts see the motion). Dynamic: teleports.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    /// Velocity of the body at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;
    /// The pose `alpha` (0..1, usually Time::PhysicsAlpha()) of the way from the previous
    /// step's pose to the last one, for drawing between steps.
    glm::vec3 InterpolatedPosition(float alpha) const;
    glm::quat InterpolatedRotation(float alpha) const;

    // --- Sleeping -------------------------------------------------------------------
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// A body that never deactivates (cars): it stays simulated even when still.
    void SetNeverSleep(bool neverSleep);
    bool NeverSleep() const { return neverSleep_; }

    void OnEnabled() override;
    void OnDisabled() override;

    /// Engine internal: the physics world's record of this body (null while not in a world).
    detail::BodyCore* Core() const { return core_.get(); }

private:
    friend struct detail::BodyCore;

    std::unique_ptr<detail::BodyCore> core_;
    float mass_ = 1.0f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 centerOfMass_{0.0f};
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    std::uint8_t constraints_ = kFreezeNone;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool neverSleep_ = false;
};

}  // namespace gf
