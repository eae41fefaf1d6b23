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
    PairWithLeaf(m_sets[1], proxy->leaf);
    PairWithLeaf(m_sets[0], proxy->leaf);
}

void SteppedBroadphase::PairWithLeaf(const btDbvt& tree, const btDbvtNode* leaf) {
    if (!tree.m_root) return;
    const btDbvtAabbMm& box = leaf->volume;
    auto* const proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    std::size_t depth = 0;
    stack_[depth++] = tree.m_root;
    do {
        const btDbvtNode* node = stack_[--depth];
        if (node == leaf || !Intersect(node->volume, box)) continue;
        if (node->isinternal()) {
            if (depth + 2 > stack_.size()) stack_.resize(stack_.size() * 2);
            stack_[depth++] = node->childs[0];
            stack_[depth++] = node->childs[1];
        } else {
            m_paircache->addOverlappingPair(static_cast<btBroadphaseProxy*>(node->data), proxy);
            ++m_newpairs;
        }
    } while (depth > 0);
}

}  // namespace gf::detail
