#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

namespace gf::detail {

/// Bullet's box-against-box collision with one look first: while the pair holds no contact
/// point and a face plane of one box has the other wholly beyond it (with room to spare for
/// rounding), Bullet's contact search would find nothing and keep nothing, so it is not run.
/// A car's body near a trigger gate, a wall block or another car spends most of such a pair's
/// steps that way: the bounds overlap, the boxes do not. Otherwise Bullet's own search runs,
/// so every contact is the one Bullet would make.
class GatedBoxBoxAlgorithm : public btBoxBoxCollisionAlgorithm {
public:
    GatedBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// Whether a face axis of either box separates them by more than rounding could blur.
    static bool PlainlyApart(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                             const btTransform& poseB);

private:
    btPersistentManifold* manifold_ = nullptr;  ///< Bullet's own one for the pair, if any
};

}  // namespace gf::detail
