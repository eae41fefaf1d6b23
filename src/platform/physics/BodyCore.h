#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/BlockRecycler.h"
#include "platform/physics/CollisionOwner.h"

namespace gf {
class RigidBody;
class WheelCollider;
}  // namespace gf

namespace gf::detail {

class PhysicsScene;

/// The Bullet side of a RigidBody while it is in a world. The Bullet body's frame is the
/// object's frame moved to the centre of mass (same axes); compound children sit at their
/// collider's pose relative to that frame. RigidBody makes it in its world's recycler.
struct BodyCore : RecycledIn<BodyCore> {
    BodyCore(RigidBody& component, PhysicsScene& scene);
    ~BodyCore();
    BodyCore(const BodyCore&) = delete;
    BodyCore& operator=(const BodyCore&) = delete;

    /// Colliders a body has room for from the start (a car has a few, a projectile one).
    static constexpr std::size_t kCollidersAhead = 4;

    RigidBody& component;
    PhysicsScene& scene;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    CollisionOwner owner;                ///< colliders = compound children, in child order
    std::vector<WheelCollider*, RecyclingAllocator<WheelCollider*>> wheels;  ///< in the order they joined
    glm::vec3 previousPosition{0.0f}, currentPosition{0.0f};
    glm::quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    std::uint64_t syncedVersion = 0;  ///< transform version after the last pose write
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    btVector3 preSolveVelocity{0, 0, 0};  ///< linear velocity just before contacts were solved
    bool dirty = false;                   ///< the compound or mass properties need rebuilding

    /// The object's pose from the Bullet body's pose.
    void ReadPose(glm::vec3& position, glm::quat& rotation) const;
    /// Puts the Bullet body where the object's pose says, keeping velocities.
    void PlaceAt(const glm::vec3& position, const glm::quat& rotation);
    /// Copies mass, drag, gravity, kinematic and constraint settings to the Bullet body.
    void ApplySettings();
    /// Rebuilds the compound from `owner.colliders` and the current centre of mass.
    void RebuildShape();
};

}  // namespace gf::detail
