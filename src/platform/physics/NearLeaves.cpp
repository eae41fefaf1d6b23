#include "platform/physics/NearLeaves.h"

namespace gf::detail {
namespace {

/// Room the lists have from the start: a crowded spot's leaves, a deep tree's walk.
constexpr std::size_t kLeavesAhead = 64;

}  // namespace

NearLeaves::NearLeaves() : stack_(kLeavesAhead), kept_(kKept) {
    found_.reserve(kLeavesAhead);
    for (Kept& kept : kept_) kept.found.reserve(kLeavesAhead);
}

const std::vector<const btDbvtNode*>& NearLeaves::Find(const btDbvtBroadphase& broadphase, const btVector3& min,
                                                       const btVector3& max) {
    ++calls_;
    found_.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    Walk(broadphase.m_sets[0], box, found_);
    const btDbvt& fixed = broadphase.m_sets[1];
    if (broadphase.m_fixedleft > 0) {
        // The broadphase reshapes its fixed tree a little every step for now.
        Walk(fixed, box, found_);
        return found_;
    }
    for (const btDbvtNode* leaf : KeptFor(fixed, box).found) {
        if (Intersect(leaf->volume, box)) found_.push_back(leaf);
    }
    return found_;
}

void NearLeaves::Walk(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& found) {
    const btDbvtNode* node = tree.m_root;
    if (!node) return;
    // Bullet pushes both children and pops the second first: here the walk goes on into the
    // second child at once and only the first waits on the stack.
    std::size_t depth = 0;
    for (;;) {
        if (Intersect(node->volume, box)) {
            if (node->isinternal()) {
                if (depth == stack_.size()) stack_.resize(2 * stack_.size());
                stack_[depth++] = node->childs[0];
                node = node->childs[1];
                continue;
            }
            found.push_back(node);
        }
        if (depth == 0) return;
        node = stack_[--depth];
    }
}

const NearLeaves::Kept& NearLeaves::KeptFor(const btDbvt& fixed, const btDbvtVolume& box) {
    Kept* oldest = &kept_.front();
    for (Kept& kept : kept_) {
        const bool same = kept.root == fixed.m_root && kept.leaves == fixed.m_leaves && kept.opath == fixed.m_opath &&
                          kept.rebuilds == rebuilds_;
        if (same && kept.box.Contain(box)) {
            kept.used = calls_;
            return kept;
        }
        if (kept.used < oldest->used) oldest = &kept;
    }
    Kept& kept = *oldest;
    const btVector3 reach(kReach, kReach, kReach);
    kept.box = btDbvtVolume::FromMM(box.Mins() - reach, box.Maxs() + reach);
    kept.root = fixed.m_root;
    kept.leaves = fixed.m_leaves;
    kept.opath = fixed.m_opath;
    kept.rebuilds = rebuilds_;
    kept.used = calls_;
    kept.found.clear();
    Walk(fixed, kept.box, kept.found);
    return kept;
}

}  // namespace gf::detail
