#include "platform/physics/BoxTriangleAlgorithm.h"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

namespace gf::detail {
namespace {

// The dispatcher's algorithm pool holds blocks the size of Bullet's largest algorithms.
static_assert(sizeof(BoxTriangleAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

/// Room for rounding: Bullet's search works in world coordinates, a few hundred metres out.
constexpr btScalar kSlack = 5e-3f;

/// Whether the triangle's projections a, b, c onto an axis lie more than `distance` times the
/// axis's length beyond the box's, whose reach along the axis is `reach`.
bool ApartAlong(btScalar a, btScalar b, btScalar c, btScalar reach, btScalar length2, btScalar distance) {
    const btScalar gap = std::max(std::min({a, b, c}) - reach, -reach - std::max({a, b, c}));
    return gap > 0 && gap * gap > distance * distance * length2;
}

}  // namespace

BoxTriangleAlgorithm::BoxTriangleAlgorithm(btPersistentManifold* manifold,
                                           const btCollisionAlgorithmConstructionInfo& info,
                                           const btCollisionObjectWrapper* box,
                                           const btCollisionObjectWrapper* triangle,
                                           const btConvexConvexAlgorithm::CreateFunc& bullet)
    : btConvexConvexAlgorithm(manifold, info, box, triangle, bullet.m_pdSolver, bullet.m_numPerturbationIterations,
                              bullet.m_minimumPointsPerturbationThreshold),
      manifold_(manifold) {}

void BoxTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* box,
                                            const btCollisionObjectWrapper* triangle,
                                            const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    // Bullet keeps a point only when its search reports a distance no larger than the manifold's
    // breaking threshold, and the distance it reports is never below the true one.
    if (result->m_closestPointDistanceThreshold == 0) {
        const auto* shape = static_cast<const btBoxShape*>(box->getCollisionShape());
        const auto* corners = static_cast<const btTriangleShape*>(triangle->getCollisionShape());
        const btTransform& at = triangle->getWorldTransform();
        const btVector3 world[3] = {at(corners->m_vertices1[0]), at(corners->m_vertices1[1]),
                                    at(corners->m_vertices1[2])};
        const btScalar reach = manifold_->getContactBreakingThreshold() + corners->getMargin() + kSlack;
        if (Apart(box->getWorldTransform(), shape->getHalfExtentsWithMargin(), world, reach)) {
            result->setPersistentManifold(manifold_);
            return;
        }
    }
    btConvexConvexAlgorithm::processCollision(box, triangle, dispatchInfo, result);
}

bool BoxTriangleAlgorithm::Apart(const btTransform& pose, const btVector3& half, const btVector3 corners[3],
                                 btScalar distance) {
    const btVector3 p[3] = {pose.invXform(corners[0]), pose.invXform(corners[1]), pose.invXform(corners[2])};
    // The triangle's plane, then the box's faces, then each box axis across each edge.
    const btVector3 normal = (p[1] - p[0]).cross(p[2] - p[0]);
    if (ApartAlong(normal.dot(p[0]), normal.dot(p[1]), normal.dot(p[2]), half.dot(normal.absolute()),
                   normal.length2(), distance))
        return true;
    for (int k = 0; k < 3; ++k) {
        if (ApartAlong(p[0][k], p[1][k], p[2][k], half[k], 1, distance)) return true;
    }
    for (int j = 0; j < 3; ++j) {
        const btVector3 edge = p[(j + 1) % 3] - p[j];
        const btVector3 axes[3] = {{0, -edge.z(), edge.y()}, {edge.z(), 0, -edge.x()}, {-edge.y(), edge.x(), 0}};
        for (const btVector3& axis : axes) {
            if (ApartAlong(axis.dot(p[0]), axis.dot(p[1]), axis.dot(p[2]), half.dot(axis.absolute()),
                           axis.length2(), distance))
                return true;
        }
    }
    return false;
}

btCollisionAlgorithm* BoxTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!info.m_manifold || bullet_.m_numPerturbationIterations != 0)
        return bullet_.CreateCollisionAlgorithm(info, body0, body1);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriangleAlgorithm));
    return new (memory) BoxTriangleAlgorithm(info.m_manifold, info, body0, body1, bullet_);
}

}  // namespace gf::detail
