#pragma once

#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/base/BlockRecycler.h"
#include "platform/physics/PhysicsTypes.h"

namespace gf {
class Collider;
class RigidBody;
}  // namespace gf

namespace gf::detail {

/// What each of our Bullet collision objects stands for; stored as its user pointer. Its
/// fields are set in place, which keeps the list's memory where it was made.
struct CollisionOwner {
    CollisionOwner() = default;
    explicit CollisionOwner(const std::shared_ptr<BlockRecycler>& recycler)
        : colliders(RecyclingAllocator<Collider*>(recycler)) {}

    RigidBody* body = nullptr;  ///< the body it moves with; null for static colliders
    ColliderList colliders;     ///< compound children in child order, or the one collider
    bool trigger = false;

    /// The collider a contact or ray hit refers to, from Bullet's child index.
    Collider* ColliderAt(int childIndex) const {
        if (colliders.size() == 1) return colliders.front();
        if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return nullptr;
        return colliders[static_cast<std::size_t>(childIndex)];
    }
};

inline CollisionOwner* OwnerOf(const btCollisionObject* object) {
    return object ? static_cast<CollisionOwner*>(object->getUserPointer()) : nullptr;
}

}  // namespace gf::detail
