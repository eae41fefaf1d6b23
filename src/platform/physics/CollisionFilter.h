#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/physics/CollisionOwner.h"

namespace gf::detail {

/// Decides which colliders touch: the layer matrix, ignored pairs, and the rule that at least
/// one side must move (a dynamic body for solid contacts, any body for triggers). Colliders
/// of the same body never touch each other.
class CollisionFilter {
public:
    CollisionFilter();

    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// Bit i set when `layer` collides with layer i.
    std::uint32_t LayerMask(int layer) const;

    void SetIgnored(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    /// Drops every ignored pair involving the collider (it is leaving the world).
    void Forget(const Collider& collider);

    bool ShouldCollide(const Collider& a, const Collider& b) const;
    /// True when any collider of `a` should touch any collider of `b`.
    bool ShouldCollide(const CollisionOwner& a, const CollisionOwner& b) const;

private:
    static std::pair<const Collider*, const Collider*> Key(const Collider& a, const Collider& b);

    std::array<std::uint32_t, 32> matrix_;
    std::set<std::pair<const Collider*, const Collider*>> ignored_;
};

/// The body a collider moves with: its compound's body, or a trigger's body.
RigidBody* BodyOf(const Collider& collider);

}  // namespace gf::detail
