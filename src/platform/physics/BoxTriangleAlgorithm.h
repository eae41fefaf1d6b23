#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

namespace gf::detail {

/// A box against one triangle of a mesh, as Bullet's convex-convex algorithm does it, with one
/// look first: when a separating axis shows the box (margin included) and the triangle (grown by
/// its margin) apart by more than the distance at which a contact point is kept, Bullet's search
/// could only find a point its manifold throws away, and it is not run. A car's body over the
/// road or beside a wall meets many triangles its bounds reach but its sides do not.
class BoxTriangleAlgorithm : public btConvexConvexAlgorithm {
public:
    BoxTriangleAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                         const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle,
                         const btConvexConvexAlgorithm::CreateFunc& bullet);

    void processCollision(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

    /// Whether a box (pose, half extents) and a triangle (corners in the world) are apart by
    /// more than `distance` along one of the thirteen axes that can separate them.
    static bool Apart(const btTransform& pose, const btVector3& half, const btVector3 corners[3], btScalar distance);

    /// Makes this algorithm for a box (first) and a triangle that share their mesh's manifold
    /// without perturbed queries, and Bullet's own algorithm otherwise.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btConvexConvexAlgorithm::CreateFunc& bullet) : bullet_(bullet) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btConvexConvexAlgorithm::CreateFunc& bullet_;
    };

private:
    btPersistentManifold* manifold_;  ///< the mesh pair's manifold, shared (never null)
};

}  // namespace gf::detail
