/*
 * Runs one collision step between a compound's parts and another shape, with one child algorithm
 * slot per part. processCollision refreshes kept contacts, walks the part tree and hands the
 * leaves it meets to ProcessPart, then frees the algorithms of parts out of reach. A Step lives
 * for that one call and carries the poses and bounds which the last two stages share. Contacts go
 * through one btManifoldResult, whose wrapper ProcessPart replaces and puts back.
 */
#include "platform/physics/CompoundAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>

namespace gf::detail {
namespace {

// The dispatcher's algorithm pool holds blocks the size of Bullet's largest algorithms.
static_assert(sizeof(CompoundAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));

}  // namespace

/// One step of the pair: the two sides, and what is worked out at most once.
struct CompoundAlgorithm::Step : btDbvt::ICollide {
    /// Bounds in the world, once worked out.
    struct Bounds {
        btVector3 low, high;
        bool known = false;
    };
    /// A part's pose in the world and its bounds there.
    struct Posed {
        btTransform pose;
        Bounds bounds;
    };

    const btCollisionObjectWrapper& compound;
    const btCollisionObjectWrapper& other;
    const btCompoundShape& parts;
    const btDispatcherInfo& dispatchInfo;
    btManifoldResult& result;
    CompoundAlgorithm& algorithm;
    Bounds otherBounds;
    Posed posed[kPartsAhead];

    Step(const btCollisionObjectWrapper& compoundSide, const btCollisionObjectWrapper& otherSide,
         const btDispatcherInfo& info, btManifoldResult& out, CompoundAlgorithm& owner)
        : compound(compoundSide),
          other(otherSide),
          parts(*static_cast<const btCompoundShape*>(compoundSide.getCollisionShape())),
          dispatchInfo(info),
          result(out),
          algorithm(owner) {}

    // The leaf holds the part's child index. Bullet's own walk comes in through here, while the
    // short walk calls ProcessPart directly.
    void Process(const btDbvtNode* leaf) override { algorithm.ProcessPart(*this, leaf->dataAsInt); }

    const Bounds& Other() {
        if (!otherBounds.known) {
            other.getCollisionShape()->getAabb(other.getWorldTransform(), otherBounds.low, otherBounds.high);
            otherBounds.known = true;
        }
        return otherBounds;
    }

    /// The part's pose and bounds, kept for the first parts (`spare` holds those of the rest).
    const Posed& Part(int part, Posed& spare) {
        // Parts 0 to 7 have a slot in posed; part 8 and up use the caller's spare, which must be
        // fresh (known false) or another part's bounds would be returned. The result may refer to
        // spare, so spare has to outlive it.
        Posed& p = part < kPartsAhead ? posed[part] : spare;
        if (!p.bounds.known) {
            p.pose = compound.getWorldTransform() * parts.getChildTransform(part);
            parts.getChildShape(part)->getAabb(p.pose, p.bounds.low, p.bounds.high);
            p.bounds.known = true;
        }
        return p;
    }
};

CompoundAlgorithm::CompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                     bool swapped)
    : btCompoundCollisionAlgorithm(info, body0, body1, swapped) {}

void CompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    const btCollisionObjectWrapper& compound = m_isSwapped ? *body1 : *body0;
    const btCollisionObjectWrapper& other = m_isSwapped ? *body0 : *body1;
    const auto* parts = static_cast<const btCompoundShape*>(compound.getCollisionShape());
    const btDbvt* tree = parts->getDynamicAabbTree();
    // After a revision change the child algorithms may no longer match the parts by index, so this
    // test comes before anything reads them.
    if (parts->getUpdateRevision() != m_compoundShapeRevision || !tree || result->m_closestPointDistanceThreshold > 0) {
        btCompoundCollisionAlgorithm::processCollision(body0, body1, dispatchInfo, result);
        return;
    }
    const int count = m_childCollisionAlgorithms.size();
    if (count == 0) return;

    // The points each part's manifolds kept from the last step are refreshed first.
    btPersistentManifold* buffer[kPartsAhead];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, kPartsAhead);
    for (int i = 0; i < count; ++i) {
        // Every part with an algorithm is covered, even one the tree walk will not reach, so its
        // outdated points are dropped too.
        if (!m_childCollisionAlgorithms[i]) continue;
        m_childCollisionAlgorithms[i]->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            if (manifolds[m]->getNumContacts()) {
                // refreshContactPoints works on the manifold the result currently holds, so each
                // is set in turn and cleared afterwards.
                result->setPersistentManifold(manifolds[m]);
                result->refreshContactPoints();
                result->setPersistentManifold(nullptr);
            }
        }
        manifolds.resize(0);
    }

    // The parts whose boxes in the tree meet the other shape's box in the body's frame.
    Step step(compound, other, dispatchInfo, *result, *this);
    {
        btVector3 low, high;
        // The tree's volumes are in the compound's frame, so the other shape is brought there:
        // with no rotation, a compound at x = 10 and a shape at x = 12 give x = 2.
        const btTransform otherInCompound = compound.getWorldTransform().inverse() * other.getWorldTransform();
        other.getCollisionShape()->getAabb(otherInCompound, low, high);
        const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(low, high);
        if (count > kPendingAhead) {
            tree->collideTVNoStackAlloc(tree->m_root, bounds, stack_, step);
        } else if (tree->m_root) {
            // Bullet's walk, on a stack as deep as the parts are many at most: the node pushed
            // last is taken first.
            const btDbvtNode* pending[kPendingAhead + 1];
            int top = 0;
            pending[top++] = tree->m_root;
            while (top > 0) {
                const btDbvtNode* node = pending[--top];
                if (!Intersect(node->volume, bounds)) continue;
                if (node->isinternal()) {
                    // Taking one node and pushing two adds one entry per internal node, and n
                    // leaves have n - 1 of those: three leaves reach 1, 2, then 3 entries, and 32
                    // parts at most 32. The second child is taken first; swapping the pushes would
                    // change the order in which parts are processed.
                    pending[top++] = node->childs[0];
                    pending[top++] = node->childs[1];
                } else {
                    ProcessPart(step, node->dataAsInt);
                }
            }
        }
    }

    // A part whose bounds no longer meet the other's loses its algorithm.
    for (int i = 0; i < count; ++i) {
        if (!m_childCollisionAlgorithms[i]) continue;
        Step::Posed spare;
        const Step::Bounds& part = step.Part(i, spare).bounds;
        const Step::Bounds& far = step.Other();
        // This is the same world-space test ProcessPart makes, on the same bounds, so an algorithm
        // created or run in this step is not freed here.
        if (!TestAabbAgainstAabb2(part.low, part.high, far.low, far.high)) {
            // The destructor runs before the dispatcher takes the memory back. The null slot then
            // lets ProcessPart find a new algorithm when the part comes near again.
            m_childCollisionAlgorithms[i]->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(m_childCollisionAlgorithms[i]);
            m_childCollisionAlgorithms[i] = nullptr;
        }
    }
}

void CompoundAlgorithm::ProcessPart(Step& step, int part) {
    const btCollisionShape* shape = step.parts.getChildShape(part);
    // A pair refused by the global callback is skipped before its pose is needed. An algorithm the
    // part already has stays until the bounds separate.
    if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(step.other.getCollisionShape(), shape))
        return;
    Step::Posed spare;
    const Step::Posed& posed = step.Part(part, spare);
    const Step::Bounds& far = step.Other();
    // The tree compared boxes in the compound's frame; the world boxes can still be apart, and
    // then no algorithm is made.
    if (!TestAabbAgainstAabb2(posed.bounds.low, posed.bounds.high, far.low, far.high)) return;
    // The wrapper refers to the pose instead of copying it, so posed, and spare behind it, must
    // live through the calls below.
    btCollisionObjectWrapper wrapper(&step.compound, shape, step.compound.getCollisionObject(), posed.pose, -1, part);
    // A reference to the slot, so that an algorithm found below is kept for later steps.
    btCollisionAlgorithm*& algorithm = m_childCollisionAlgorithms[part];
    if (!algorithm)
        algorithm = m_dispatcher->findAlgorithm(&wrapper, &step.other, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult& result = step.result;
    // The side is read from the result itself, whose body order decides which wrapper and which
    // child index belong to the compound.
    const bool first = result.getBody0Internal() == step.compound.getCollisionObject();
    const btCollisionObjectWrapper* kept = first ? result.getBody0Wrap() : result.getBody1Wrap();
    if (first) {
        result.setBody0Wrap(&wrapper);
        result.setShapeIdentifiersA(-1, part);
    } else {
        result.setBody1Wrap(&wrapper);
        result.setShapeIdentifiersB(-1, part);
    }
    if (!PartIdle(*algorithm, wrapper, step.other, result))
        algorithm->processCollision(&wrapper, &step.other, step.dispatchInfo, &result);
    // The wrapper is a local, so the earlier one is put back even when the part was idle;
    // otherwise the result would point at a dead object.
    if (first) {
        result.setBody0Wrap(kept);
    } else {
        result.setBody1Wrap(kept);
    }
}

}  // namespace gf::detail
