#pragma once

#include <new>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace gf::detail {

/// Bullet's algorithm for a body of several parts (a car) against another shape, step for step as
/// Bullet takes it (the parts' kept points refreshed, the parts whose bounds meet the other's
/// processed in the order Bullet's part tree hands them out, a part's algorithm let go once its
/// bounds leave the other's), with each part's pose and bounds and the other's bounds worked out
/// once a step instead of once for each use. Bullet's own step serves a body whose parts changed,
/// one without a part tree and closest-point queries.
class CompoundAlgorithm : public btCompoundCollisionAlgorithm {
public:
    CompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

    struct CreateFunc;

protected:
    /// Parts whose poses and bounds are kept through a step (a car has two); more are worked out
    /// again where used.
    static constexpr int kPartsAhead = 8;

    /// Whether a part's algorithm would change nothing this step, so it need not run: never
    /// here; a mesh pair knows more.
    virtual bool PartIdle(btCollisionAlgorithm& /*algorithm*/, const btCollisionObjectWrapper& /*part*/,
                          const btCollisionObjectWrapper& /*other*/, const btManifoldResult& /*result*/) {
        return false;
    }

private:
    struct Step;
    void ProcessPart(Step& step, int part);

    /// Parts whose tree is walked on the machine stack (a tree of n leaves is at most n deep);
    /// a larger body's walk keeps its stack here.
    static constexpr int kPendingAhead = 32;
    btNodeStack stack_;
};

/// Creates a compound algorithm for a compound (first, or second when `swapped`) and another shape.
template <class Algorithm>
struct CompoundCreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CompoundCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (memory) Algorithm(info, body0, body1, m_swapped);
    }
};

/// For a compound and a convex shape.
struct CompoundAlgorithm::CreateFunc : CompoundCreateFunc<CompoundAlgorithm> {
    using CompoundCreateFunc::CompoundCreateFunc;
};

}  // namespace gf::detail
