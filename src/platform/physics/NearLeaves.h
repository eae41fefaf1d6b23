#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace gf::detail {

/// The broadphase's box query (btDbvtBroadphase::aabbTest: both its trees walked as
/// btDbvt::collideTV walks them) for boxes that come back to the same spot step after step, the
/// box around a body's wheel rays. The answer is the same leaves in the same order; what is
/// spared is most of the walk of the fixed tree (the track's objects).
///
/// A node's volume holds its children's, so a walk reaches a leaf exactly when the leaf's own
/// volume meets the box, and the walk's order of leaves does not depend on the box. So the fixed
/// tree's leaves for a grown box are kept, and for a box inside it they are the kept ones that
/// meet the box, in the kept order. Kept leaves hold while the fixed tree is the same tree: it
/// changes only by a leaf taken out (one fewer), a leaf moved in (which also starts the
/// broadphase's incremental reshaping, m_fixedleft > 0, which moves m_opath) or a rebuild of
/// the trees, which the owner reports with Forget().
class NearLeaves {
public:
    /// How far the kept box reaches past a box asked for, in metres.
    static constexpr btScalar kReach = 4.0f;
    /// Kept boxes: one per body that asks, for a handful of bodies; more bodies share them.
    static constexpr int kKept = 8;

    NearLeaves();

    /// The leaves of both trees whose volumes meet the box, the dynamic tree's first, each tree's
    /// in its walk's order. The list is this object's, until the next call.
    const std::vector<const btDbvtNode*>& Find(const btDbvtBroadphase& broadphase, const btVector3& min,
                                                const btVector3& max);
    /// The broadphase's trees were rebuilt (btDbvtBroadphase::optimize): nothing kept holds.
    void Forget() { ++rebuilds_; }

private:
    struct Kept {
        btDbvtVolume box;
        // The fixed tree the leaves were found in.
        const btDbvtNode* root = nullptr;
        int leaves = -1;
        unsigned opath = 0;
        std::uint64_t rebuilds = 0;
        std::uint64_t used = 0;
        std::vector<const btDbvtNode*> found;
    };

    /// btDbvt::collideTV's walk, leaves appended to `found`.
    void Walk(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& found);
    const Kept& KeptFor(const btDbvt& fixed, const btDbvtVolume& box);

    std::vector<const btDbvtNode*> stack_;
    std::vector<const btDbvtNode*> found_;
    std::vector<Kept> kept_;
    std::uint64_t rebuilds_ = 0;
    std::uint64_t calls_ = 0;
};

}  // namespace gf::detail
