#include "platform/physics/SteppedBroadphase.h"

namespace gf::detail {
namespace {

// A stage list is doubly linked through links[0] (the one before) and links[1] (the one after).
void Unlink(btDbvtProxy* proxy, btDbvtProxy*& head) {
    if (proxy->links[0]) {
        proxy->links[0]->links[1] = proxy->links[1];
    } else {
        head = proxy->links[1];
    }
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

void PushFront(btDbvtProxy* proxy, btDbvtProxy*& head) {
    proxy->links[0] = nullptr;
    proxy->links[1] = head;
    if (head) head->links[0] = proxy;
    head = proxy;
}

/// Bullet's box overlap test with the same answer, a NaN bound included, but stopping at the
/// first axis that separates the boxes.
bool Meets(const btDbvtVolume& a, const btDbvtVolume& b) {
#if DBVT_INT0_IMPL == DBVT_IMPL_SSE
    return !(b.Maxs().x() < a.Mins().x() || a.Maxs().x() < b.Mins().x() || b.Maxs().y() < a.Mins().y() ||
             a.Maxs().y() < b.Mins().y() || b.Maxs().z() < a.Mins().z() || a.Maxs().z() < b.Mins().z());
#else
    return Intersect(a, b);
#endif
}

constexpr std::size_t kStackStart = 128;

}  // namespace

SteppedBroadphase::SteppedBroadphase() : stack_(kStackStart) {}

void SteppedBroadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    ATTRIBUTE_ALIGNED16(btDbvtVolume) box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool leafMoved = false;
    if (proxy->stage == STAGECOUNT) {
        // It had come to rest in the fixed tree: back into the moving one.
        m_sets[1].remove(proxy->leaf);
        fixedStale_ = true;
        proxy->leaf = m_sets[0].insert(box, proxy);
        leafMoved = true;
    } else {
        ++m_updates_call;
        if (Intersect(proxy->leaf->volume, box)) {
            // Moving on: the leaf grows by the margin (and the predicted motion) once it is left.
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (m_sets[0].update(proxy->leaf, box, velocity, gDbvtMargin)) {
                ++m_updates_done;
                leafMoved = true;
            }
        } else {
            // Jumped clear of its old leaf.
            m_sets[0].update(proxy->leaf, box);
            ++m_updates_done;
            leafMoved = true;
        }
    }
    Unlink(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    PushFront(proxy, m_stageRoots[m_stageCurrent]);
    if (!leafMoved) return;
    m_needcleanup = true;
    if (m_deferedcollide) return;
    PairWithFixed(proxy->leaf);
    PairWithMoving(proxy->leaf);
}

void SteppedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) fixedStale_ = true;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void SteppedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet reshapes the fixed tree here while it is still settling after an arrival, and moves
    // the objects that have not moved for a while into it.
    if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) fixedStale_ = true;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void SteppedBroadphase::resetPool(btDispatcher* dispatcher) {
    fixedStale_ = true;
    btDbvtBroadphase::resetPool(dispatcher);
}

void SteppedBroadphase::Rebuild() {
    fixedStale_ = true;
    optimize();
}

void SteppedBroadphase::PairWithFixed(const btDbvtNode* leaf) {
    Flatten();
    const btDbvtVolume& box = leaf->volume;
    auto* const moved = static_cast<btBroadphaseProxy*>(leaf->data);
    const FlatNode* nodes = fixed_.data();
    for (std::size_t i = 0, count = fixed_.size(); i < count;) {
        const FlatNode& node = nodes[i];
        if (!Meets(node.volume, box)) {
            i = node.skip;
            continue;
        }
        if (node.proxy) Pair(node.proxy, moved);
        ++i;
    }
}

void SteppedBroadphase::PairWithMoving(const btDbvtNode* leaf) {
    const btDbvt& tree = m_sets[0];
    if (!tree.m_root) return;
    const btDbvtVolume& box = leaf->volume;
    auto* const moved = static_cast<btBroadphaseProxy*>(leaf->data);
    std::size_t depth = 0;
    stack_[depth++] = tree.m_root;
    do {
        const btDbvtNode* node = stack_[--depth];
        if (node == leaf || !Meets(node->volume, box)) continue;
        if (node->isinternal()) {
            if (depth + 2 > stack_.size()) stack_.resize(stack_.size() * 2);
            stack_[depth++] = node->childs[0];
            stack_[depth++] = node->childs[1];
        } else {
            Pair(static_cast<btBroadphaseProxy*>(node->data), moved);
        }
    } while (depth > 0);
}

void SteppedBroadphase::Pair(btBroadphaseProxy* other, btBroadphaseProxy* moved) {
    // Bullet asks the pair filter first and then finds the pair already there; the filter only
    // answers, so a pair found first is left as Bullet leaves it, without asking.
    if (!m_paircache->findPair(other, moved)) m_paircache->addOverlappingPair(other, moved);
    ++m_newpairs;
}

void SteppedBroadphase::Flatten() {
    const btDbvt& tree = m_sets[1];
    if (!fixedStale_ && fixedRoot_ == tree.m_root && fixedLeaves_ == tree.m_leaves && fixedPath_ == tree.m_opath) {
        return;
    }
    fixedStale_ = false;
    fixedRoot_ = tree.m_root;
    fixedLeaves_ = tree.m_leaves;
    fixedPath_ = tree.m_opath;
    fixed_.clear();
    if (!tree.m_root) return;
    // Each node, then its second child's subtree, then its first's: the order of Bullet's walk.
    // An inner node's skip is set when the walk comes back to it (marked by a null entry).
    std::size_t depth = 0;
    stack_[depth++] = tree.m_root;
    std::vector<std::size_t>& open = open_;
    open.clear();
    do {
        const btDbvtNode* node = stack_[--depth];
        if (!node) {
            fixed_[open.back()].skip = fixed_.size();
            open.pop_back();
            continue;
        }
        FlatNode flat;
        flat.volume = node->volume;
        if (node->isleaf()) {
            flat.skip = fixed_.size() + 1;
            flat.proxy = static_cast<btBroadphaseProxy*>(node->data);
            fixed_.push_back(flat);
            continue;
        }
        open.push_back(fixed_.size());
        fixed_.push_back(flat);
        if (depth + 3 > stack_.size()) stack_.resize(stack_.size() * 2);
        stack_[depth++] = nullptr;
        stack_[depth++] = node->childs[0];
        stack_[depth++] = node->childs[1];
    } while (depth > 0);
}

}  // namespace gf::detail
