/*
 * Holds a rigid body's settings in the component and passes them on to a Bullet body while core_
 * exists, which is from OnEnabled to OnDisabled. Without a core, settings and velocities are kept
 * in the fields, forces and move targets are dropped, and the pose comes from the object's
 * transform. With one, changes to mass, centre of mass, gravity or the kinematic flag mark the
 * core dirty for the scene, while drag, constraints and the sleep rule go through ApplySettings.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BodyCore.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace gf {
namespace {

/// A value that is not a finite number is the caller's mistake: reported, and the call skipped.
bool FiniteOrReported(const RigidBody& body, std::string_view call, bool finite) {
    if (!finite) {
        ReportMisuse("RigidBody::" + std::string(call) + " on \"" + body.Object().Name() +
                     "\" was given a value that is not finite; the call is skipped");
    }
    // Handed back unchanged, so a caller can check and report within one condition.
    return finite;
}
// NaN and infinity become 0 as well as negative values: -2 gives 0, 0.5 stays.
float NonNegative(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() = default;

void RigidBody::SetMass(float mass) {
    // Bullet takes a mass of zero for a static body, so zero, negative and non-finite masses all
    // end at 0.001, as does 0.0005.
    const float safe = std::isfinite(mass) && mass > 0.0f ? std::max(mass, 1e-3f) : 1e-3f;
    if (safe == mass_) return;
    mass_ = safe;
    if (core_) core_->scene.MarkDirty(*core_);
}

glm::vec3 RigidBody::Velocity() const { return core_ ? detail::ToGlm(core_->body->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    if (!FiniteOrReported(*this, "SetVelocity", Finite(velocity))) return;
    // Velocity() answers from this field while there is no core.
    velocity_ = velocity;
    if (!core_) return;
    core_->body->setLinearVelocity(detail::ToBt(velocity));
    // Only a velocity other than zero wakes the body, so stopping a sleeping one leaves it asleep.
    if (glm::dot(velocity, velocity) > 0.0f) core_->body->activate();
}

glm::vec3 RigidBody::AngularVelocity() const {
    return core_ ? detail::ToGlm(core_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (!FiniteOrReported(*this, "SetAngularVelocity", Finite(angularVelocity))) return;
    angularVelocity_ = angularVelocity;
    if (!core_) return;
    core_->body->setAngularVelocity(detail::ToBt(angularVelocity));
    if (glm::dot(angularVelocity, angularVelocity) > 0.0f) core_->body->activate();
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
    // NaN equals nothing, so a bad value gets past the comparison and is still reported.
    if (local == centerOfMass_ || !FiniteOrReported(*this, "SetCenterOfMass", Finite(local))) return;
    if (core_) {
        // Keep the object where it is: read its pose with the old offset, rebuild with the new.
        glm::vec3 position;
        glm::quat rotation;
        core_->ReadPose(position, rotation);
        centerOfMass_ = local;
        core_->PlaceAt(position, rotation);
        core_->scene.MarkDirty(*core_);
    } else {
        centerOfMass_ = local;
    }
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    if (core_) return detail::ToGlm(core_->body->getCenterOfMassPosition());
    const Transform& t = Object().GetTransform();
    // The offset turns with the object but is not scaled: (0,-0.5,0) on an object at (2,1,0)
    // turned 90 degrees about z lies at (2.5,1,0).
    return t.Position() + t.Rotation() * centerOfMass_;
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    if (core_) core_->scene.MarkDirty(*core_);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!core_) return;
    // Colliders are rebuilt too: a kinematic body may keep a concave mesh, a dynamic one may not.
    for (Collider* collider : core_->owner.colliders) core_->scene.MarkDirty(*collider);
    core_->scene.MarkDirty(*core_);
}

void RigidBody::SetDrag(float drag) {
    drag_ = NonNegative(drag);
    if (core_) core_->ApplySettings();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = NonNegative(angularDrag);
    if (core_) core_->ApplySettings();
}

void RigidBody::SetConstraints(std::uint8_t constraints) {
    // Replaces the whole mask: setting kFreezePositionX after kFreezeRotation frees the rotation
    // again.
    constraints_ = constraints;
    if (core_) core_->ApplySettings();
}

// --- Forces -------------------------------------------------------------------------

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    // The finite check runs first, so a bad value is reported even where the force would be
    // dropped for want of a core or on a kinematic body.
    if (!FiniteOrReported(*this, "AddForce", Finite(force)) || !core_ || kinematic_) return;
    btRigidBody& body = *core_->body;
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        // Bullet divides an impulse by the mass, and multiplying by it first cancels that: at mass
        // 1200, a change of 2 becomes an impulse of 2400 and again 2 m/s. Acceleration does the
        // same with a force.
        case ForceMode::VelocityChange: body.applyCentralImpulse(f * mass_); break;
    }
    // Bullet's apply calls do not wake a body, and a sleeping one is not moved by the step.
    body.activate();
}

// Turns the vector from the body's axes to the world's; a value that is not finite is reported
// under AddForce.
void RigidBody::AddRelativeForce(const glm::vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!FiniteOrReported(*this, "AddForceAtPosition", Finite(force) && Finite(position)) || !core_ || kinematic_)
        return;
    btRigidBody& body = *core_->body;
    // Bullet wants the offset from the centre of mass in world axes, not the world point. A force
    // (0,10,0) at offset (1,0,0) makes a torque of (0,0,10).
    const btVector3 rel = detail::ToBt(position) - body.getCenterOfMassPosition();
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyForce(f, rel); break;
        case ForceMode::Acceleration: body.applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: body.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body.applyImpulse(f * mass_, rel); break;
    }
    body.activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!FiniteOrReported(*this, "AddTorque", Finite(torque)) || !core_ || kinematic_) return;
    btRigidBody& body = *core_->body;
    const btVector3 t = detail::ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Set directly so that inertia plays no part; the angular factor keeps frozen axes
            // from turning.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
        case ForceMode::Acceleration:
            // Added at once as one fixed step's worth, not gathered like Force: with a step of
            // 0.02 s, 5 rad/s² would add 0.1 rad/s.
            body.setAngularVelocity(body.getAngularVelocity() +
                                    t * body.getAngularFactor() * static_cast<btScalar>(Time::kFixedStep));
            break;
    }
    body.activate();
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!FiniteOrReported(*this, "AddExplosionForce",
                          std::isfinite(force) && Finite(center) && std::isfinite(radius)) ||
        !core_ || kinematic_ || !(radius > 0.0f)) {
        return;
    }
    btVector3 aabbMin, aabbMax;
    core_->body->getAabb(aabbMin, aabbMax);
    // The point of the body's bounding box nearest the blast. A centre within the box is its own
    // nearest point, so the distance is 0 and the force full.
    const glm::vec3 closest = glm::clamp(center, detail::ToGlm(aabbMin), detail::ToGlm(aabbMax));
    const float distance = glm::length(closest - center);
    // Beyond the radius the falloff below would turn negative and pull the body in.
    if (distance >= radius) return;
    // Lowering the origin tilts the push upwards but leaves the falloff alone, as the distance is
    // already taken.
    const glm::vec3 origin = center - glm::vec3(0.0f, std::isfinite(upwardsModifier) ? upwardsModifier : 0.0f, 0.0f);
    glm::vec3 direction = WorldCenterOfMass() - origin;
    const float length = glm::length(direction);
    // With the origin on the centre of mass there is no direction to normalise, so the push goes
    // straight up.
    direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    // The force falls off linearly: 100 at distance 4 of radius 10 gives 60. Applied at the
    // nearest point, it also spins a body it does not push through the centre.
    AddForceAtPosition(direction * (force * (1.0f - distance / radius)), closest, mode);
}

// --- Pose -------------------------------------------------------------------------

glm::vec3 RigidBody::Position() const { return core_ ? core_->currentPosition : Object().GetTransform().Position(); }

// Reads the pose kept in the core, so a target from MoveRotation does not show until that pose is
// updated.
glm::quat RigidBody::Rotation() const { return core_ ? core_->currentRotation : Object().GetTransform().Rotation(); }

void RigidBody::MovePosition(const glm::vec3& position) {
    // Only stores a target; the pose is not touched here, and a later call before it is used
    // replaces it.
    if (FiniteOrReported(*this, "MovePosition", Finite(position)) && core_) core_->movePosition = position;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    // A quaternion near zero length cannot be normalised and is dropped; others need not be unit
    // length, so w = 2 with the rest 0 becomes no rotation.
    if (!core_ || !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) return;
    core_->moveRotation = glm::normalize(rotation);
}

glm::vec3 RigidBody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (!core_) return velocity_;
    const btRigidBody& body = *core_->body;
    // Adds the spin's share to the linear velocity: moving at (0,0,3) and turning at 2 rad/s about
    // y, a point 1 m along x moves at (0,0,1).
    return detail::ToGlm(body.getVelocityInLocalPoint(detail::ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

glm::vec3 RigidBody::InterpolatedPosition(float alpha) const {
    if (!core_) return Position();
    // Clamping alpha rules out extrapolation. From x = 1 to x = 3, an alpha of 0.25 gives 1.5.
    return glm::mix(core_->previousPosition, core_->currentPosition, std::clamp(alpha, 0.0f, 1.0f));
}

glm::quat RigidBody::InterpolatedRotation(float alpha) const {
    if (!core_) return Rotation();
    return glm::slerp(core_->previousRotation, core_->currentRotation, std::clamp(alpha, 0.0f, 1.0f));
}

// --- Sleeping -----------------------------------------------------------------------

bool RigidBody::IsSleeping() const { return core_ && !core_->body->isActive(); }

void RigidBody::Sleep() {
    // Bodies set never to sleep and kinematic ones ignore the request.
    if (core_ && !neverSleep_ && !kinematic_) core_->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // The argument forces the wake-up, as Bullet otherwise skips static and kinematic bodies.
    if (core_) core_->body->activate(true);
}

void RigidBody::SetNeverSleep(bool neverSleep) {
    if (neverSleep == neverSleep_) return;
    neverSleep_ = neverSleep;
    if (core_) core_->ApplySettings();
}

// --- Lifecycle ----------------------------------------------------------------------

void RigidBody::OnEnabled() {
    detail::PhysicsScene* scene = detail::SceneFor(*this);
    // Without a physics scene the component stays without a core; an existing core is kept, so
    // enabling twice adds no second body.
    if (!scene || core_) return;
    core_.reset(new (*GetWorld().Storage()) detail::BodyCore(*this, *scene));
    // Notes the transform version the core was made from before the scene gets the body.
    core_->syncedVersion = Object().GetTransform().Version();
    scene->AddBody(*this);
}

void RigidBody::OnDisabled() {
    if (!core_) return;
    // Saved while the Bullet body still exists, so the velocity getters go on answering with the
    // last values.
    velocity_ = detail::ToGlm(core_->body->getLinearVelocity());
    angularVelocity_ = detail::ToGlm(core_->body->getAngularVelocity());
    // The scene has to let go of the body before reset frees the core, which is also the way to
    // the scene.
    core_->scene.RemoveBody(*this);
    core_.reset();
}

}  // namespace gf
