/*
 * Skips Bullet's box-box search for a pair whose boxes are clearly apart and hold no old contacts.
 * The constructor gets hold of the base class's manifold, processCollision asks PlainlyApart
 * before it lets the search run, and CreateFunc builds the algorithm for a pair in the
 * dispatcher's memory.
 */
#include "platform/physics/GatedBoxBoxAlgorithm.h"

#include <new>

namespace gf::detail {

GatedBoxBoxAlgorithm::GatedBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btBoxBoxCollisionAlgorithm(nullptr, info, body0, body1) {
    // The base keeps its manifold to itself; a one-slot array over our own storage reads it
    // without touching the heap.
    btPersistentManifold* slot[1] = {nullptr};
    // Size 0 and capacity 1: the base adds at most its one manifold, which fits the slot. If it
    // has none, manifold_ stays null and the early exit is never taken.
    btManifoldArray found;
    found.initializeFromBuffer(slot, 0, 1);
    getAllContactManifolds(found);
    if (found.size() > 0) manifold_ = found[0];
}

void GatedBoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    // A manifold that still has points must go through Bullet, which refreshes and drops them;
    // skipping it would leave stale contacts. The casts rely on both shapes being boxes.
    if (manifold_ && manifold_->getNumContacts() == 0 &&
        PlainlyApart(*static_cast<const btBoxShape*>(body0->getCollisionShape()), body0->getWorldTransform(),
                     *static_cast<const btBoxShape*>(body1->getCollisionShape()), body1->getWorldTransform())) {
        result->setPersistentManifold(manifold_);  // as Bullet's search leaves it
        return;
    }
    btBoxBoxCollisionAlgorithm::processCollision(body0, body1, dispatchInfo, result);
}

bool GatedBoxBoxAlgorithm::PlainlyApart(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                                        const btTransform& poseB) {
    // The same half extents (margin included) and offset as Bullet's box-box search, whose
    // face-axis tests these are.
    const btVector3 ha = a.getHalfExtentsWithMargin();
    const btVector3 hb = b.getHalfExtentsWithMargin();
    const btVector3 d = poseB.getOrigin() - poseA.getOrigin();
    const btMatrix3x3& ra = poseA.getBasis();
    const btMatrix3x3& rb = poseB.getBasis();
    // Rounding room: a millimetre, plus a little for every metre the figures span.
    const btVector3 span = d.absolute() + ha + hb;
    // For unturned boxes with half extents of 1 and centres 3 apart along x, span is (5, 2, 2) and
    // room 0.00109; the reach along x is 2, so they are apart.
    const btScalar room = btScalar(1e-3) + btScalar(1e-5) * (span.x() + span.y() + span.z());
    btVector3 axisA[3], axisB[3];
    for (int i = 0; i < 3; ++i) {
        axisA[i] = ra.getColumn(i);
        axisB[i] = rb.getColumn(i);
    }
    btScalar q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) q[i][j] = btFabs(axisA[i].dot(axisB[j]));
    }
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = ha[i] + hb[0] * q[i][0] + hb[1] * q[i][1] + hb[2] * q[i][2];
        if (btFabs(axisA[i].dot(d)) > reach + room) return true;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = hb[j] + ha[0] * q[0][j] + ha[1] * q[1][j] + ha[2] * q[2][j];
        if (btFabs(axisB[j].dot(d)) > reach + room) return true;
    }
    // Axes made from two edges are not tried, so boxes apart only along one of those end here and
    // Bullet's search decides.
    return false;
}

btCollisionAlgorithm* GatedBoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Bullet gives an algorithm's memory back to the dispatcher, so it has to come from there,
    // sized for this class rather than its base.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(GatedBoxBoxAlgorithm));
    return new (memory) GatedBoxBoxAlgorithm(info, body0, body1);
}

}  // namespace gf::detail
