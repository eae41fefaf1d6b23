#include "platform/physics/SteppedBroadphase.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

#if defined(__SSE__)
/// A box as the overlap test reads it: its corners in registers.
struct Box {
    explicit Box(const btDbvtVolume& volume)
        : min(_mm_load_ps(volume.Mins().m_floats)), max(_mm_load_ps(volume.Maxs().m_floats)) {}
    __m128 min, max;
};

/// Bullet's overlap test (Intersect: min <= other max and max >= other min on every axis, so a
/// NaN bound meets nothing), the three axes at once.
bool Meets(const btDbvtVolume& node, const Box& box) {
    const __m128 meets = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(node.Mins().m_floats), box.max),
                                    _mm_cmpge_ps(_mm_load_ps(node.Maxs().m_floats), box.min));
    return (_mm_movemask_ps(meets) & 7) == 7;
}
#else
struct Box {
    explicit Box(const btDbvtVolume& volume) : volume(volume) {}
    const btDbvtVolume& volume;
};

bool Meets(const btDbvtVolume& node, const Box& box) { return Intersect(node, box.volume); }
#endif

constexpr std::size_t kStackStart = 128;
/// Room each kept list has from the start: the leaves of a crowded spot.
constexpr std::size_t kLeavesAhead = 64;
/// How far a kept box reaches past the leaf it was made for, in metres: a fast car's leaf stays
/// inside for a few steps.
constexpr btScalar kReach = 5.0f;

}  // namespace

SteppedBroadphase::SteppedBroadphase() : stack_(kStackStart), kept_(kKept) {
    for (Kept& kept : kept_) kept.found.reserve(kLeavesAhead);
}

void SteppedBroadphase::Rebuild() {
    optimize();
    ++rebuilds_;
}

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
    PairWithFixed(proxy->leaf);
    PairWithLeaf(m_sets[0], proxy->leaf);
}

template <class Visit>
void SteppedBroadphase::Walk(const btDbvt& tree, const btDbvtVolume& volume, const btDbvtNode* skip, Visit&& visit) {
    const btDbvtNode* node = tree.m_root;
    if (!node) return;
    const Box box(volume);
    std::size_t depth = 0;
    for (;;) {
        if (node != skip && Meets(node->volume, box)) {
            if (node->isinternal()) {
                // The second child is walked first; the first waits its turn.
                if (depth == stack_.size()) stack_.resize(stack_.size() * 2);
                stack_[depth++] = node->childs[0];
                node = node->childs[1];
                continue;
            }
            visit(node);
        }
        if (depth == 0) return;
        node = stack_[--depth];
    }
}

void SteppedBroadphase::PairWithLeaf(const btDbvt& tree, const btDbvtNode* leaf) {
    auto* const moved = static_cast<btBroadphaseProxy*>(leaf->data);
    Walk(tree, leaf->volume, leaf,
         [&](const btDbvtNode* node) { Pair(static_cast<btBroadphaseProxy*>(node->data), moved); });
}

void SteppedBroadphase::PairWithFixed(const btDbvtNode* leaf) {
    const btDbvt& fixed = m_sets[1];
    if (m_fixedleft > 0) {
        // The broadphase reshapes its fixed tree a little every step for now.
        PairWithLeaf(fixed, leaf);
        return;
    }
    auto* const moved = static_cast<btBroadphaseProxy*>(leaf->data);
    Kept& kept = kept_[static_cast<unsigned>(moved->m_uniqueId) % kKept];
    const bool same = kept.proxy == moved->m_uniqueId && kept.root == fixed.m_root &&
                      kept.leaves == fixed.m_leaves && kept.opath == fixed.m_opath && kept.rebuilds == rebuilds_;
    if (!same || !kept.box.Contain(leaf->volume)) {
        const btVector3 reach(kReach, kReach, kReach);
        kept.proxy = moved->m_uniqueId;
        kept.box = btDbvtVolume::FromMM(leaf->volume.Mins() - reach, leaf->volume.Maxs() + reach);
        kept.root = fixed.m_root;
        kept.leaves = fixed.m_leaves;
        kept.opath = fixed.m_opath;
        kept.rebuilds = rebuilds_;
        kept.found.clear();
        Walk(fixed, kept.box, leaf, [&](const btDbvtNode* node) { kept.found.push_back(node); });
    }
    const Box box(leaf->volume);
    for (const btDbvtNode* node : kept.found) {
        if (Meets(node->volume, box)) Pair(static_cast<btBroadphaseProxy*>(node->data), moved);
    }
}

void SteppedBroadphase::Pair(btBroadphaseProxy* other, btBroadphaseProxy* moved) {
    // Bullet asks the pair filter first and then finds the pair already there; the filter only
    // answers, so a pair found first is left as Bullet leaves it, without asking.
    if (!m_paircache->findPair(other, moved)) m_paircache->addOverlappingPair(other, moved);
    ++m_newpairs;
}

}  // namespace gf::detail
