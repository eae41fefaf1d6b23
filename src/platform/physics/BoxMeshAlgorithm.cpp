#include "platform/physics/BoxMeshAlgorithm.h"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace gf::detail {
namespace {

// The dispatcher's algorithm pool holds blocks the size of Bullet's largest algorithms.
static_assert(sizeof(BoxMeshAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));

/// Room for rounding: Bullet's search works in world coordinates, a few hundred metres out.
constexpr btScalar kSlack = 5e-3f;

/// Whether the triangle's projections a, b, c onto an axis lie more than `distance` times the
/// axis's length beyond the box's, whose reach along the axis is `reach`.
bool ApartAlong(btScalar a, btScalar b, btScalar c, btScalar reach, btScalar length2, btScalar distance) {
    const btScalar gap = std::max(std::min({a, b, c}) - reach, -reach - std::max({a, b, c}));
    return gap > 0 && gap * gap > distance * distance * length2;
}

/// The one manifold a convex-concave algorithm keeps.
btPersistentManifold* ManifoldOf(btCollisionAlgorithm& algorithm) {
    btPersistentManifold* buffer[1];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, 1);
    algorithm.getAllContactManifolds(manifolds);
    return manifolds[0];
}

}  // namespace

/// Bullet's triangle callback of the convex-concave algorithm (btConvexTriangleCallback) for a box,
/// with the separating-axis look before a triangle's shape and search are made.
class BoxMeshAlgorithm::Triangles : public btTriangleCallback {
public:
    Triangles(const btCollisionObjectWrapper& box, const btCollisionObjectWrapper& mesh, btScalar margin,
              const btVector3& low, const btVector3& high, btPersistentManifold& manifold,
              const btConvexConvexAlgorithm::CreateFunc& search, btDispatcher& dispatcher,
              const btDispatcherInfo& dispatchInfo, btManifoldResult& result)
        : box_(box),
          mesh_(mesh),
          margin_(margin),
          low_(low),
          high_(high),
          manifold_(manifold),
          search_(search),
          dispatcher_(dispatcher),
          dispatchInfo_(dispatchInfo),
          result_(result),
          // A perturbed search adds points the plain search would not find.
          lookFirst_(search.m_numPerturbationIterations == 0),
          half_(static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin()),
          reach_(manifold.getContactBreakingThreshold() + margin + kSlack) {}

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (!TestTriangleAgainstAabb2(triangle, low_, high_)) return;
        // Bullet keeps a point only when its search reports a distance no larger than the
        // manifold's breaking threshold, and the distance it reports is never below the true one.
        if (lookFirst_) {
            const btTransform& at = mesh_.getWorldTransform();
            const btVector3 corners[3] = {at(triangle[0]), at(triangle[1]), at(triangle[2])};
            if (Apart(box_.getWorldTransform(), half_, corners, reach_)) return;
        }
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        shape.setMargin(margin_);
        const btCollisionObjectWrapper wrapper(&mesh_, &shape, mesh_.getCollisionObject(), mesh_.getWorldTransform(),
                                               partId, triangleIndex);
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = &dispatcher_;
        info.m_manifold = &manifold_;
        btConvexConvexAlgorithm search(&manifold_, info, &box_, &wrapper, search_.m_pdSolver,
                                       search_.m_numPerturbationIterations,
                                       search_.m_minimumPointsPerturbationThreshold);
        const bool meshFirst = result_.getBody0Internal() == mesh_.getCollisionObject();
        const btCollisionObjectWrapper* kept = meshFirst ? result_.getBody0Wrap() : result_.getBody1Wrap();
        if (meshFirst) {
            result_.setBody0Wrap(&wrapper);
            result_.setShapeIdentifiersA(partId, triangleIndex);
        } else {
            result_.setBody1Wrap(&wrapper);
            result_.setShapeIdentifiersB(partId, triangleIndex);
        }
        search.processCollision(&box_, &wrapper, dispatchInfo_, &result_);
        if (meshFirst) {
            result_.setBody0Wrap(kept);
        } else {
            result_.setBody1Wrap(kept);
        }
    }

private:
    const btCollisionObjectWrapper& box_;
    const btCollisionObjectWrapper& mesh_;
    const btScalar margin_;
    const btVector3& low_;
    const btVector3& high_;
    btPersistentManifold& manifold_;
    const btConvexConvexAlgorithm::CreateFunc& search_;
    btDispatcher& dispatcher_;
    const btDispatcherInfo& dispatchInfo_;
    btManifoldResult& result_;
    const bool lookFirst_;
    const btVector3 half_;
    const btScalar reach_;
};

BoxMeshAlgorithm::BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                   const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                   bool swapped, const btConvexConvexAlgorithm::CreateFunc& triangles)
    : btConvexConcaveCollisionAlgorithm(info, body0, body1, swapped),
      triangles_(triangles),
      manifold_(ManifoldOf(*this)),
      swapped_(swapped) {}

void BoxMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    const btCollisionObjectWrapper& box = swapped_ ? *body1 : *body0;
    const btCollisionObjectWrapper& mesh = swapped_ ? *body0 : *body1;
    if (result->m_closestPointDistanceThreshold > 0 || box.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        !mesh.getCollisionShape()->isConcave()) {
        btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, dispatchInfo, result);
        return;
    }
    const auto* concave = static_cast<const btConcaveShape*>(mesh.getCollisionShape());
    const btScalar margin = concave->getMargin();
    result->setPersistentManifold(manifold_);
    // The box's bounds in the mesh's frame, grown by the mesh's margin, as Bullet works them out.
    btVector3 low, high;
    const btTransform boxInMesh = mesh.getWorldTransform().inverse() * box.getWorldTransform();
    box.getCollisionShape()->getAabb(boxInMesh, low, high);
    const btScalar grow = margin + result->m_closestPointDistanceThreshold;
    const btVector3 extra(grow, grow, grow);
    high += extra;
    low -= extra;
    manifold_->setBodies(box.getCollisionObject(), mesh.getCollisionObject());
    Triangles triangles(box, mesh, margin, low, high, *manifold_, triangles_, *m_dispatcher, dispatchInfo, *result);
    concave->processAllTriangles(&triangles, low, high);
    result->refreshContactPoints();
}

bool BoxMeshAlgorithm::Apart(const btTransform& pose, const btVector3& half, const btVector3 corners[3],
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

btCollisionAlgorithm* BoxMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                             const btCollisionObjectWrapper* body0,
                                                                             const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxMeshAlgorithm));
    return new (memory) BoxMeshAlgorithm(info, body0, body1, m_swapped, triangles_);
}

}  // namespace gf::detail
