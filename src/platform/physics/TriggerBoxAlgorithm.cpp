#include "platform/physics/TriggerBoxAlgorithm.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace gf::detail {
namespace {

// The dispatcher's algorithm pool holds blocks the size of Bullet's largest algorithms.
static_assert(sizeof(TriggerBoxAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

bool IsTrigger(const btCollisionObjectWrapper* wrapper) {
    return !wrapper->getCollisionObject()->hasContactResponse();
}

}  // namespace

TriggerBoxAlgorithm::TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btBoxBoxCollisionAlgorithm(nullptr, info, body0, body1) {
    // The base keeps its manifold to itself; a one-slot array over our own storage reads it
    // without touching the heap.
    btPersistentManifold* slot[1] = {nullptr};
    btManifoldArray found;
    found.initializeFromBuffer(slot, 0, 1);
    getAllContactManifolds(found);
    if (found.size() > 0) manifold_ = found[0];
}

void TriggerBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    manifold_->clearManifold();
    const btTransform& poseA = body0->getWorldTransform();
    const btTransform& poseB = body1->getWorldTransform();
    const btScalar separation = Separation(*static_cast<const btBoxShape*>(body0->getCollisionShape()), poseA,
                                           *static_cast<const btBoxShape*>(body1->getCollisionShape()), poseB);
    if (separation > 0) return;
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    const btVector3 normal = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
    result->addContactPoint(normal, (poseA.getOrigin() + poseB.getOrigin()) * btScalar(0.5), separation);
}

btScalar TriggerBoxAlgorithm::Separation(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                                         const btTransform& poseB) {
    // Bullet's box-box search works with the half extents grown by the margin, and calls a pair
    // apart on a face axis above zero and on an edge axis above its epsilon.
    const btVector3 ha = a.getHalfExtentsWithMargin();
    const btVector3 hb = b.getHalfExtentsWithMargin();
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    btVector3 axisA[3], axisB[3];
    for (int i = 0; i < 3; ++i) {
        axisA[i] = poseA.getBasis().getColumn(i);
        axisB[i] = poseB.getBasis().getColumn(i);
    }
    btScalar r[3][3], q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axisA[i].dot(axisB[j]);
            q[i][j] = btFabs(r[i][j]);
        }
    }
    btScalar dA[3], dB[3];
    for (int i = 0; i < 3; ++i) {
        dA[i] = axisA[i].dot(d);  // the offset in A's frame
        dB[i] = axisB[i].dot(d);
    }
    btScalar deepest = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar s = btFabs(dA[i]) - (ha[i] + hb[0] * q[i][0] + hb[1] * q[i][1] + hb[2] * q[i][2]);
        if (s > 0) return s;
        deepest = btMax(deepest, s);
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar s = btFabs(dB[j]) - (hb[j] + ha[0] * q[0][j] + ha[1] * q[1][j] + ha[2] * q[2][j]);
        if (s > 0) return s;
        deepest = btMax(deepest, s);
    }
    // Edge against edge: the axis A_i x B_j, in A's frame, unnormalised as Bullet tests it.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar offset = dA[i2] * r[i1][j] - dA[i1] * r[i2][j];
            const btScalar reach =
                ha[i1] * q[i2][j] + ha[i2] * q[i1][j] + hb[j1] * q[i][j2] + hb[j2] * q[i][j1];
            const btScalar s = btFabs(offset) - reach;
            if (s > SIMD_EPSILON) return s;
        }
    }
    return deepest;
}

btCollisionAlgorithm* TriggerBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (IsTrigger(body0) || IsTrigger(body1)) {
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxAlgorithm));
        return new (memory) TriggerBoxAlgorithm(info, body0, body1);
    }
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btBoxBoxCollisionAlgorithm));
    return new (memory) btBoxBoxCollisionAlgorithm(nullptr, info, body0, body1);
}

}  // namespace gf::detail
