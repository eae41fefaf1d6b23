#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

namespace gf::detail {

/// A box against a triangle mesh, step for step as Bullet's convex-concave algorithm takes it (its
/// one manifold, the box's bounds in the mesh's frame grown by the mesh's margin, the triangles
/// there in the order the mesh's tree hands them out, each searched by Bullet's convex-convex
/// algorithm, the kept points refreshed last), with one look first at each triangle: when a
/// separating axis shows the box (margin included) and the triangle (grown by its margin) apart
/// by more than the distance at which a contact point is kept, Bullet's search could only find a
/// point its manifold throws away, and neither the triangle's shape nor its search is made. A
/// car's body over the road or beside a wall meets many triangles its bounds reach but its sides
/// do not. Closest-point queries take Bullet's own step.
class BoxMeshAlgorithm : public btConvexConcaveCollisionAlgorithm {
public:
    BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1, bool swapped,
                     const btConvexConvexAlgorithm::CreateFunc& triangles);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

    /// Whether a box (pose, half extents) and a triangle (corners in the world) are apart by
    /// more than `distance` along one of the thirteen axes that can separate them.
    static bool Apart(const btTransform& pose, const btVector3& half, const btVector3 corners[3], btScalar distance);

    /// Makes the algorithm for a box (first, or second when `swapped`) and a triangle mesh;
    /// `triangles` is the configuration's algorithm for a box and a triangle.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        CreateFunc(bool swapped, const btConvexConvexAlgorithm::CreateFunc& triangles)
            : triangles_(triangles) {
            m_swapped = swapped;
        }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        const btConvexConvexAlgorithm::CreateFunc& triangles_;
    };

private:
    class Triangles;

    const btConvexConvexAlgorithm::CreateFunc& triangles_;
    btPersistentManifold* manifold_;  ///< Bullet's one manifold of the pair
    bool swapped_;
};

}  // namespace gf::detail
