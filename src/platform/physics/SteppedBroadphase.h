#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gf::detail {

/// Bullet's dynamic-tree broadphase with a leaner bounds update. When a moving object's bounds
/// leave the slack of its tree leaf, Bullet looks for new pairs by walking both trees against
/// the leaf with its general tree-against-tree walk; here a walk made for one leaf meets the
/// same leaves in the same order, and the pair filter is asked only about pairs not already
/// there. Pairs, their order and the broadphase's counters stay exactly Bullet's. Everything
/// else is Bullet's own.
///
/// The fixed tree (objects at rest: a track) changes seldom, so its leaves that meet a box grown
/// around a moving leaf are kept for that object: a tree node's volume holds its children's, so
/// the walk reaches exactly the leaves whose own volumes meet the leaf's, in an order that does
/// not depend on the leaf, and while the leaf stays inside the grown box the kept leaves that
/// meet it are the walk's. They hold while the fixed tree is the same tree: one leaf fewer (a
/// removal), one more (which also starts the broadphase's incremental reshaping, m_fixedleft > 0,
/// which moves m_opath) or a rebuild, which must go through Rebuild().
class SteppedBroadphase : public btDbvtBroadphase {
public:
    SteppedBroadphase();

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    /// Bullet's top-down rebuild of both trees (btDbvtBroadphase::optimize, which must not be
    /// called directly: the kept leaves would outlive their tree's order).
    void Rebuild();

private:
    /// The fixed tree's leaves that meet a grown box, for one moving object.
    struct Kept {
        int proxy = -1;  ///< the moving object's unique id
        alignas(16) btDbvtVolume box;  // read by aligned loads
        const btDbvtNode* root = nullptr;
        int leaves = -1;
        unsigned opath = 0;
        std::uint64_t rebuilds = 0;
        std::vector<const btDbvtNode*> found;
    };
    /// Kept lists: a slot per moving object's unique id modulo this. A race moves about ten
    /// objects at a time, and each shot and wreck takes a new id.
    static constexpr int kKept = 128;

    /// Bullet's walk of `tree` against the volume (second child first), each leaf other than
    /// `skip` whose volume meets it handed to `visit`.
    template <class Visit>
    void Walk(const btDbvt& tree, const btDbvtVolume& volume, const btDbvtNode* skip, Visit&& visit);
    /// Pairs the moved leaf with every other leaf of `tree` whose box meets its own, in the order
    /// of Bullet's walk of the tree against the leaf.
    void PairWithLeaf(const btDbvt& tree, const btDbvtNode* leaf);
    /// PairWithLeaf for the fixed tree, through the leaves kept for the moved object.
    void PairWithFixed(const btDbvtNode* leaf);
    void Pair(btBroadphaseProxy* other, btBroadphaseProxy* moved);

    std::vector<const btDbvtNode*> stack_;  ///< first children still to walk
    std::vector<Kept> kept_;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace gf::detail
