/*
 * Carries an object's pose and settings over to the Bullet body that simulates it, and the
 * simulated pose back. Bullet places a body by its centre of mass, so PlaceAt adds the rotated
 * centre of mass and ReadPose subtracts it. ApplySettings takes inertia from the compound, so
 * after a collider change RebuildShape has to run first for the mass properties to match.
 */
#include "platform/physics/BodyCore.h"

#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace gf::detail {
namespace {

/// Bullet damping d with (1 − d)^dt = 1 / (1 + drag·dt): the per-step decay of a drag.
btScalar DampingForDrag(float drag) {
    // Written as a negation so that NaN also gives no damping. For a step of 0.02 and drag 1, d =
    // 1 − 1.02^−50, about 0.63.
    if (!(drag > 0.0f)) return 0.0f;
    const double dt = Time::kFixedStep;
    return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

// A set bit gives factor 0, which locks that axis. With firstBit 2 and constraints 4, the y test
// matches and the result is (1, 0, 1).
btVector3 FreeAxes(std::uint8_t constraints, std::uint8_t firstBit) {
    return btVector3((constraints & (firstBit << 0)) ? 0.0f : 1.0f, (constraints & (firstBit << 1)) ? 0.0f : 1.0f,
                     (constraints & (firstBit << 2)) ? 0.0f : 1.0f);
}

}  // namespace

BodyCore::BodyCore(RigidBody& rigidBody, PhysicsScene& physicsScene)
    : component(rigidBody),
      scene(physicsScene),
      compound(std::make_unique<btCompoundShape>()),
      owner(rigidBody.GetWorld().Storage()),
      wheels(RecyclingAllocator<WheelCollider*>(rigidBody.GetWorld().Storage())) {
    owner.body = &component;
    // Room for its colliders now, with the body, rather than when the next flush places them.
    owner.colliders.reserve(kCollidersAhead);
    // The compound is still empty and the inertia zero here; ApplySettings supplies the real one.
    btRigidBody::btRigidBodyConstructionInfo info(component.Mass(), nullptr, compound.get());
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&owner);
    const Transform& transform = component.Object().GetTransform();
    currentPosition = previousPosition = transform.Position();
    currentRotation = previousRotation = transform.Rotation();
    PlaceAt(currentPosition, currentRotation);
    body->setLinearVelocity(ToBt(component.velocity_));
    body->setAngularVelocity(ToBt(component.angularVelocity_));
}

BodyCore::~BodyCore() = default;

void BodyCore::ReadPose(glm::vec3& position, glm::quat& rotation) const {
    const btTransform& t = body->getCenterOfMassTransform();
    rotation = glm::normalize(ToGlm(t.getRotation()));
    position = ToGlm(t.getOrigin()) - rotation * component.CenterOfMass();
}

void BodyCore::PlaceAt(const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 com = position + rotation * component.CenterOfMass();
    const btTransform t = ToBt(com, rotation);
    body->setCenterOfMassTransform(t);
    // For a kinematic body the call above leaves the interpolation transform at the old pose, so
    // it is set as well.
    body->setInterpolationWorldTransform(t);
}

void BodyCore::RebuildShape() {
    auto rebuilt = std::make_unique<btCompoundShape>();
    const Transform& self = component.Object().GetTransform();
    const btTransform objectPose = ToBt(self.Position(), self.Rotation());
    btTransform toBodyFrame = objectPose.inverse();
    // Only the origin moves, as both frames share axes: unrotated, a collider 2 above the object
    // with the centre of mass at 0.5 lands at 1.5.
    toBodyFrame.setOrigin(toBodyFrame.getOrigin() - ToBt(component.CenterOfMass()));
    for (Collider* collider : owner.colliders) {
        ColliderState& state = collider->State();
        const Transform& t = collider->Object().GetTransform();
        const btTransform child = toBodyFrame * ToBt(t.Position(), t.Rotation()) * state.shape.offset;
        rebuilt->addChildShape(child, state.shape.Main());
    }
    // The body must point at the new compound before the move below frees the old one.
    body->setCollisionShape(rebuilt.get());
    compound = std::move(rebuilt);
    PlaceAt(self.Position(), self.Rotation());
}

void BodyCore::ApplySettings() {
    const bool kinematic = component.IsKinematic();
    btVector3 inertia(0, 0, 0);
    const btScalar mass = kinematic ? 0.0f : component.Mass();
    if (!kinematic) {
        if (compound->getNumChildShapes() > 0) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            // A solid cube of edge 1 has inertia m/6 per axis, so mass 1200 gives 200. Zero would
            // make Bullet ignore torque.
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        }
    }
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    // Read after setMassProps, which sets or clears the static flag by mass; flags read earlier
    // would undo that.
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);

    int bodyFlags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!component.UseGravity()) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(bodyFlags);
    // Bullet turns this acceleration into a force using the current mass, so it follows
    // setMassProps.
    body->setGravity(component.UseGravity() && !kinematic ? scene.Dynamics().getGravity() : btVector3(0, 0, 0));

    body->setDamping(DampingForDrag(component.Drag()), DampingForDrag(component.AngularDrag()));
    body->setLinearFactor(FreeAxes(component.Constraints(), kFreezePositionX));
    body->setAngularFactor(FreeAxes(component.Constraints(), kFreezeRotationX));

    // The first collider speaks for the whole body; with none, the earlier values stay.
    if (!owner.colliders.empty()) {
        body->setFriction(owner.colliders.front()->Friction());
        body->setRestitution(owner.colliders.front()->Bounciness());
    }
    if (kinematic || component.NeverSleep()) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body->getActivationState() == DISABLE_DEACTIVATION) {
        body->forceActivationState(ACTIVE_TAG);
    }
}

}  // namespace gf::detail
