#include "platform/physics/CompoundMeshAlgorithm.h"

namespace gf::detail {
namespace {

/// Whether the mesh's tree holds any triangle in a box.
struct AnyTriangle : btTriangleCallback {
    bool found = false;
    void processTriangle(btVector3*, int, int) override { found = true; }
};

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
    // Points kept from an earlier step are for Bullet to refresh or drop.
    static thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    bullet_.getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) return true;
    }
    // Each part looks for triangles in its bounds in the mesh's frame grown by the mesh's margin
    // (and the result's distance threshold); the whole body's bounds there hold all of those.
    const auto* triangles = static_cast<const btConcaveShape*>(mesh.getCollisionShape());
    const btTransform inMesh = mesh.getWorldTransform().inverseTimes(compound.getWorldTransform());
    btVector3 low, high;
    parts->getAabb(inMesh, low, high);
    const btScalar grow = triangles->getMargin() + result.m_closestPointDistanceThreshold + 1e-3f;
    const btVector3 extra(grow, grow, grow);
    AnyTriangle near;
    triangles->processAllTriangles(&near, low - extra, high + extra);
    return near.found;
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
