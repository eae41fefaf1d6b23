#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/base/BlockRecycler.h"
#include "platform/physics/CollisionOwner.h"
#include "platform/physics/ShapeBuilder.h"

namespace gf::detail {

class PhysicsScene;

/// The physics world's record of one collider. A collider is either a child of its body's
/// compound (`body` set) or has collision objects of its own (static colliders and triggers):
/// one per shape part, all sharing one owner record.
struct ColliderState : RecycledIn<ColliderState> {
    /// Its lists live in `recycler`, the world's.
    explicit ColliderState(const std::shared_ptr<BlockRecycler>& recycler)
        : objects(RecyclingAllocator<std::unique_ptr<btCollisionObject>>(recycler)), owner(recycler) {}

    PhysicsScene* scene = nullptr;  ///< set while the collider is registered
    std::uint64_t serial = 0;       ///< registration order; never reused
    BuiltShape shape;
    std::vector<std::unique_ptr<btCollisionObject>, RecyclingAllocator<std::unique_ptr<btCollisionObject>>>
        objects;  ///< own objects, when not in a compound
    CollisionOwner owner;                                     ///< the own objects' user record
    RigidBody* body = nullptr;                  ///< the body whose compound holds the shape
    std::uint64_t syncedVersion = 0;            ///< transform version the own object was placed at
    bool dirty = false;                         ///< waits to be (re)placed by the next flush
};

}  // namespace gf::detail
