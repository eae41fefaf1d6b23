#include "platform/physics/CompoundMeshAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/MeshBoxQuery.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace gf::detail {
namespace {

// The dispatcher's algorithm pool holds blocks the size of Bullet's largest algorithms.
static_assert(sizeof(CompoundMeshAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));

/// Whether a pose is exactly the identity (a static track section's usually is), each number
/// compared with == (so -0 passes for 0).
bool IsIdentity(const btTransform& pose) {
    const btMatrix3x3& m = pose.getBasis();
    const btVector3& o = pose.getOrigin();
#if defined(__SSE__)
    // The rows and the origin four numbers at a time; the fourth of each is not part of the pose.
    const __m128 rows = _mm_and_ps(_mm_and_ps(_mm_cmpeq_ps(_mm_loadu_ps(m[0].m_floats), _mm_setr_ps(1, 0, 0, 0)),
                                              _mm_cmpeq_ps(_mm_loadu_ps(m[1].m_floats), _mm_setr_ps(0, 1, 0, 0))),
                                   _mm_and_ps(_mm_cmpeq_ps(_mm_loadu_ps(m[2].m_floats), _mm_setr_ps(0, 0, 1, 0)),
                                              _mm_cmpeq_ps(_mm_loadu_ps(o.m_floats), _mm_setzero_ps())));
    return (_mm_movemask_ps(rows) & 7) == 7;
#else
    return m[0][0] == 1 && m[1][1] == 1 && m[2][2] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 &&
           m[1][2] == 0 && m[2][0] == 0 && m[2][1] == 0 && o.x() == 0 && o.y() == 0 && o.z() == 0;
#endif
}

/// A pose in the mesh's frame, as Bullet's mesh algorithms work it out (into `spare` unless the
/// mesh stands at the identity).
const btTransform& InMesh(const btCollisionObjectWrapper& mesh, const btTransform& pose, btTransform& spare) {
    if (IsIdentity(mesh.getWorldTransform())) return pose;
    spare = mesh.getWorldTransform().inverse() * pose;
    return spare;
}

/// Track meshes are Bullet's triangle meshes with a quantized tree (the only mesh shape the
/// shape builder makes).
const btBvhTriangleMeshShape& Triangles(const btCollisionObjectWrapper& mesh) {
    return *static_cast<const btBvhTriangleMeshShape*>(mesh.getCollisionShape());
}

}  // namespace

void CompoundMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1,
                                             const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    const btCollisionObjectWrapper& compound = m_isSwapped ? *body1 : *body0;
    const btCollisionObjectWrapper& mesh = m_isSwapped ? *body0 : *body1;
    if (MayTouch(compound, mesh, *result)) CompoundAlgorithm::processCollision(body0, body1, dispatchInfo, result);
}

bool CompoundMeshAlgorithm::MayTouch(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& mesh,
                                     const btManifoldResult& result) {
    const auto* parts = static_cast<const btCompoundShape*>(compound.getCollisionShape());
    if (parts->getNumChildShapes() < 2) return true;  // one part: Bullet's one walk is the same
    // Points kept from an earlier step are for Bullet to refresh or drop.
    btPersistentManifold* buffer[kPartsAhead];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, kPartsAhead);
    for (int i = 0; i < m_childCollisionAlgorithms.size(); ++i) {
        if (m_childCollisionAlgorithms[i]) m_childCollisionAlgorithms[i]->getAllContactManifolds(manifolds);
    }
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) return true;
    }
    // Each part looks for triangles in its bounds in the mesh's frame grown by the mesh's margin
    // (and the result's distance threshold); the whole body's bounds there hold all of those.
    btVector3 low, high;
    btTransform spare;
    parts->getAabb(InMesh(mesh, compound.getWorldTransform(), spare), low, high);
    const btScalar grow = Triangles(mesh).getMargin() + result.m_closestPointDistanceThreshold + 1e-3f;
    const btVector3 extra(grow, grow, grow);
    return AnyTriangleInBox(Triangles(mesh), low - extra, high + extra);
}

bool CompoundMeshAlgorithm::PartIdle(btCollisionAlgorithm& algorithm, const btCollisionObjectWrapper& part,
                                     const btCollisionObjectWrapper& mesh, const btManifoldResult& result) {
    // A convex part meets the mesh through Bullet's convex-concave algorithm, which keeps one
    // manifold and hands the triangles in the part's bounds in the mesh's frame, grown by the
    // mesh's margin, the distance threshold and at most the manifold's breaking threshold, to its
    // contact search. With no point kept and no triangle there it changes nothing.
    if (!part.getCollisionShape()->isConvex()) return false;
    btPersistentManifold* buffer[1];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(buffer, 0, 1);
    algorithm.getAllContactManifolds(manifolds);
    if (manifolds.size() != 1 || manifolds[0]->getNumContacts() > 0) return false;
    btVector3 low, high;
    btTransform spare;
    part.getCollisionShape()->getAabb(InMesh(mesh, part.getWorldTransform(), spare), low, high);
    const btScalar grow = Triangles(mesh).getMargin() + result.m_closestPointDistanceThreshold +
                          manifolds[0]->getContactBreakingThreshold();
    const btVector3 extra(grow, grow, grow);
    return !AnyTriangleInBox(Triangles(mesh), low - extra, high + extra);
}

}  // namespace gf::detail
