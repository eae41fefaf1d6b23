#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace gf::detail {

/// Bullet's compound-against-triangle-mesh collision with one look first: a body of several parts
/// (a car) over a track surface or wall section usually has no triangle anywhere near it, and
/// then one walk of the mesh's tree for the whole body replaces one walk per part. Bullet's own
/// algorithm runs whenever a triangle is near or the pair still holds contact points, so every
/// contact is the one Bullet would make.
class CompoundMeshAlgorithm : public btCollisionAlgorithm {
public:
    CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Creates the algorithm for a compound (first, or second when `swapped`) and a mesh.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    bool MayTouch(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& mesh,
                  const btManifoldResult& result);

    /// Parts whose manifolds are read without the heap (a car has two).
    static constexpr int kPartsAhead = 8;

    btCompoundCollisionAlgorithm bullet_;
    bool swapped_;
};

}  // namespace gf::detail
