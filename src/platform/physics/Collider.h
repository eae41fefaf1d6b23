#pragma once

#include <cstdint>
#include <memory>

#include "platform/physics/ShapeDesc.h"
#include "platform/scene/Component.h"

namespace gf {

class RigidBody;

namespace detail {
struct ColliderState;
}

/// Base of every collision shape component. A collider joins the nearest RigidBody up its
/// hierarchy (its shape becomes part of that body's compound shape at the collider's pose
/// relative to the body); without one it is static. Its layer and tag are its object's.
/// World scale applies to the shape; moving a collider relative to its body afterwards
/// needs the collider to be disabled and enabled again.
///
/// A trigger collider detects overlaps (OnTriggerEntered on both objects) and never pushes.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    /// Sliding friction coefficient (multiplied with the other side's), default 0.6.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// How well tyres hold on this surface: a wheel standing on it reaches this share of its
    /// friction curves (1, the default, is dry asphalt; loose ground is less, 0 to 2).
    float Grip() const { return grip_; }
    void SetGrip(float grip);
    /// Restitution, 0 (no bounce) to 1, multiplied with the other side's; default 0.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The body this collider belongs to, or null when it is static (or not in a world).
    RigidBody* AttachedRigidbody() const;

    /// This collider's shape in its own coordinates.
    virtual ShapeDesc Describe() const = 0;

    /// Makes the physics record in the world's recycled memory.
    void OnAttached();
    void OnEnabled() override;
    void OnDisabled() override;

    /// Engine internal: the physics world's record of this collider (made once attached).
    detail::ColliderState& State() const { return *state_; }

protected:
    /// Subclasses call this when a shape parameter changes, so the world rebuilds the shape.
    void ShapeChanged();

private:
    std::unique_ptr<detail::ColliderState> state_;
    bool trigger_ = false;
    float friction_ = 0.6f;
    float grip_ = 1.0f;
    float bounciness_ = 0.0f;
};

}  // namespace gf
