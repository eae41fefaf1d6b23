#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gf::detail {

/// Bullet's dynamic-tree broadphase with a leaner bounds update. When a moving object's bounds
/// leave the slack of its tree leaf, Bullet looks for new pairs by walking both trees against
/// the leaf with its general tree-against-tree walk; here a walk made for one leaf meets the
/// same leaves in the same order, and the pair filter is asked only about pairs not already
/// there. Pairs, their order and the broadphase's counters stay exactly Bullet's. Everything
/// else is Bullet's own.
class SteppedBroadphase : public btDbvtBroadphase {
public:
    SteppedBroadphase();

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    /// Pairs the moved leaf with every other leaf of `tree` whose box meets its own, in the order
    /// of Bullet's walk of the tree against the leaf (second child first).
    void PairWithLeaf(const btDbvt& tree, const btDbvtNode* leaf);
    void Pair(btBroadphaseProxy* other, btBroadphaseProxy* moved);
    std::vector<const btDbvtNode*> stack_;  ///< first children still to walk
};

}  // namespace gf::detail
