#include "platform/physics/CompoundMeshAlgorithm.h"

#include "platform/physics/MeshBoxQuery.h"

namespace gf::detail {
namespace {

/// Whether a pose is exactly the identity (a static track section's usually is).
bool IsIdentity(const btTransform& pose) {
    const btMatrix3x3& basis = pose.getBasis();
    return pose.getOrigin() == btVector3(0, 0, 0) && basis[0] == btVector3(1, 0, 0) &&
           basis[1] == btVector3(0, 1, 0) && basis[2] == btVector3(0, 0, 1);
}

}  // namespace

CompoundMeshAlgorithm::CompoundMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, bool swapped)
    : btCollisionAlgorithm(info), bullet_(info, body0, body1, swapped), swapped_(swapped) {}

void CompoundMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1,
                                             const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    const btCollisionObjectWrapper& compound = swapped_ ? *body1 : *body0;
    const btCollisionObjectWrapper& mesh = swapped_ ? *body0 : *body1;
    if (MayTouch(compound, mesh, *result)) bullet_.processCollision(body0, body1, dispatchInfo, result);
}

bool CompoundMeshAlgorithm::MayTouch(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& mesh,
                                     const btManifoldResult& result) {
    const auto* parts = static_cast<const btCompoundShape*>(compound.getCollisionShape());
    if (parts->getNumChildShapes() < 2) return true;  // one part: Bullet's one walk is the same
    // Points kept from an earlier step are for Bullet to refresh or drop. The parts' manifolds
    // are read into a small buffer here (a body with more parts spills to the heap).
    btPersistentManifold* kept[kPartsAhead];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(kept, 0, kPartsAhead);
    bullet_.getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) return true;
    }
    // Each part looks for triangles in its bounds in the mesh's frame grown by the mesh's margin
    // (and the result's distance threshold); the whole body's bounds there hold all of those.
    const auto* triangles = static_cast<const btBvhTriangleMeshShape*>(mesh.getCollisionShape());
    btVector3 low, high;
    if (IsIdentity(mesh.getWorldTransform())) {
        parts->getAabb(compound.getWorldTransform(), low, high);
    } else {
        parts->getAabb(mesh.getWorldTransform().inverseTimes(compound.getWorldTransform()), low, high);
    }
    const btScalar grow = triangles->getMargin() + result.m_closestPointDistanceThreshold + 1e-3f;
    const btVector3 extra(grow, grow, grow);
    return AnyTriangleInBox(*triangles, low - extra, high + extra);
}

btScalar CompoundMeshAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                      const btDispatcherInfo& dispatchInfo,
                                                      btManifoldResult* result) {
    return bullet_.calculateTimeOfImpact(body0, body1, dispatchInfo, result);
}

void CompoundMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    bullet_.getAllContactManifolds(manifolds);
}

btCollisionAlgorithm* CompoundMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshAlgorithm));
    return new (memory) CompoundMeshAlgorithm(info, body0, body1, m_swapped);
}

}  // namespace gf::detail
