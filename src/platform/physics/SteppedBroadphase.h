#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gf::detail {

/// Bullet's dynamic-tree broadphase with a leaner bounds update. When a moving object's bounds
/// leave the slack of its tree leaf, Bullet looks for new pairs by walking each tree against the
/// leaf with its general tree-against-tree walk; here a walk made for one leaf meets the same
/// leaves in the same order and adds the same pairs, so pairs, their order and the broadphase's
/// counters stay exactly Bullet's. Everything else is Bullet's own.
class SteppedBroadphase : public btDbvtBroadphase {
public:
    SteppedBroadphase();

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    /// Adds a pair for every leaf of `tree` other than `leaf` whose box meets the leaf's, as
    /// Bullet's walk of the tree against the leaf does, in its order (second child first).
    void PairWithLeaf(const btDbvt& tree, const btDbvtNode* leaf);

    std::vector<const btDbvtNode*> stack_;  ///< the walk's nodes still to visit
};

}  // namespace gf::detail
