#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gf::detail {

/// Bullet's dynamic-tree broadphase with a leaner bounds update. When a moving object's bounds
/// leave the slack of its tree leaf, Bullet looks for new pairs by walking both trees against
/// the leaf with its general tree-against-tree walk. Here the fixed tree (objects at rest: the
/// track, walls, props) is kept as a flat list in the order that walk visits it, rebuilt only
/// when that tree changes, and the moving tree is walked with a loop made for one leaf. Both
/// meet the same leaves in the same order and add the same pairs, so pairs, their order and the
/// broadphase's counters stay exactly Bullet's. Everything else is Bullet's own.
class SteppedBroadphase : public btDbvtBroadphase {
public:
    SteppedBroadphase();

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;
    /// Bullet's optimize() (both trees rebuilt top-down); call this one, which knows the fixed
    /// tree changed.
    void Rebuild();

private:
    /// A node of the fixed tree as its walk meets it.
    struct FlatNode {
        btDbvtVolume volume;
        std::size_t skip = 0;                ///< the next node when this one's box is missed
        btBroadphaseProxy* proxy = nullptr;  ///< a leaf's object; null for inner nodes
    };

    /// Pairs the moved leaf with every fixed leaf whose box meets its own.
    void PairWithFixed(const btDbvtNode* leaf);
    /// The same in the moving tree, the leaf itself left out (second child first, as Bullet).
    void PairWithMoving(const btDbvtNode* leaf);
    void Pair(btBroadphaseProxy* other, btBroadphaseProxy* moved);
    /// Lays the fixed tree out again if it changed since it was last laid out.
    void Flatten();

    std::vector<FlatNode> fixed_;
    bool fixedStale_ = true;
    /// What the fixed tree looked like when laid out: a guard besides the marks above.
    const btDbvtNode* fixedRoot_ = nullptr;
    int fixedLeaves_ = 0;
    unsigned fixedPath_ = 0;
    std::vector<const btDbvtNode*> stack_;  ///< walks' nodes still to visit
    std::vector<std::size_t> open_;         ///< laying out: inner nodes whose subtree is not done
};

}  // namespace gf::detail
