/*
 * Answers whether two colliders, or two owners' lists of them, may touch. The refusals come first,
 * then the check that something can move. Both halves of the layer matrix are written together and
 * an ignored pair has one ordered key, so argument order does not matter.
 */
#include "platform/physics/CollisionFilter.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gf::detail {
namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

RigidBody* BodyOf(const Collider& collider) {
    const ColliderState& state = collider.State();
    return state.body ? state.body : state.owner.body;
}

CollisionFilter::CollisionFilter() { matrix_.fill(0xFFFFFFFFu); }

void CollisionFilter::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    const auto ua = static_cast<unsigned>(a), ub = static_cast<unsigned>(b);
    if (collide) {
        // Layers 3 and 5 set bit 5 in row 3 and bit 3 in row 5. The shift is unsigned so that
        // layer 31 can use the top bit.
        matrix_[ua] |= 1u << ub;
        matrix_[ub] |= 1u << ua;
    } else {
        matrix_[ua] &= ~(1u << ub);
        matrix_[ub] &= ~(1u << ua);
    }
}

bool CollisionFilter::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (matrix_[static_cast<unsigned>(a)] >> static_cast<unsigned>(b)) & 1u;
}

std::uint32_t CollisionFilter::LayerMask(int layer) const {
    return ValidLayer(layer) ? matrix_[static_cast<unsigned>(layer)] : 0u;
}

std::pair<const Collider*, const Collider*> CollisionFilter::Key(const Collider& a, const Collider& b) {
    // std::minmax returns references to the two temporary addresses; the declared return type
    // copies them before they die.
    return std::minmax(&a, &b);
}

void CollisionFilter::SetIgnored(const Collider& a, const Collider& b, bool ignore) {
    if (ignore) {
        ignored_.insert(Key(a, b));
    } else {
        ignored_.erase(Key(a, b));
    }
}

bool CollisionFilter::IsIgnored(const Collider& a, const Collider& b) const { return ignored_.contains(Key(a, b)); }

void CollisionFilter::Forget(const Collider& collider) {
    // Keys are bare addresses, so a pair left behind would apply to a later collider made at the
    // same address.
    std::erase_if(ignored_, [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
}

bool CollisionFilter::ShouldCollide(const Collider& a, const Collider& b) const {
    const RigidBody* bodyA = BodyOf(a);
    const RigidBody* bodyB = BodyOf(b);
    // Two static colliders both have a null body, which must not count as sharing one; the last
    // lines refuse them.
    if (bodyA && bodyA == bodyB) return false;
    if (!LayersCollide(a.Object().Layer(), b.Object().Layer())) return false;
    if (!ignored_.empty() && IsIgnored(a, b)) return false;
    // For a trigger a kinematic body is enough. Solid contact needs a dynamic one, so kinematic
    // against static or kinematic is refused.
    if (a.IsTrigger() || b.IsTrigger()) return bodyA || bodyB;
    return (bodyA && !bodyA->IsKinematic()) || (bodyB && !bodyB->IsKinematic());
}

bool CollisionFilter::ShouldCollide(const CollisionOwner& a, const CollisionOwner& b) const {
    for (const Collider* ca : a.colliders) {
        for (const Collider* cb : b.colliders) {
            if (ShouldCollide(*ca, *cb)) return true;
        }
    }
    return false;
}

}  // namespace gf::detail
