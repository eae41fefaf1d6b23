#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

namespace gf::detail {

/// Box against box where one side is a trigger (no contact response): a trigger only asks
/// whether the boxes overlap, so the pair's manifold holds one point while they do and none
/// otherwise, decided on the fifteen separating axes Bullet's box-box search tests, instead of
/// that search for up to four contact points and their upkeep from step to step. The
/// manifold itself is made and let go as Bullet's box-box algorithm does it, which keeps the
/// order of every other pair's manifold. Solid box pairs get Bullet's own algorithm.
class TriggerBoxAlgorithm : public btBoxBoxCollisionAlgorithm {
public:
    TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// The largest separation along the boxes' face axes (margins included), or a positive
    /// value when any of the fifteen axes separates them: overlapping when not above zero.
    static btScalar Separation(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                               const btTransform& poseB);

private:
    btPersistentManifold* manifold_ = nullptr;  ///< Bullet's own one for the pair, if any
};

}  // namespace gf::detail
