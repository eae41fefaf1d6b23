/*
 * Steps a Bullet world while sparing work whose result is already known: the box of an unchanged
 * pose, damping factors, predictive contacts that no body asks for. Remember and Forget keep
 * order_ and known_ in parallel, with each object's slot in its user index 3, which other code
 * must leave alone. Fixed objects stand in order_ but not in Bullet's list, so their world array
 * index stays negative. Removals can make the two orders differ, and stepSimulation settles that
 * before Bullet runs. RefreshBounds stores a moved object's box, which the next updateAabbs takes
 * up again through PoseBox.
 */
#include "platform/physics/SteppedWorld.h"

#include <algorithm>
#include <cstring>

#include "platform/physics/PhysicsScene.h"

namespace gf::detail {
namespace {

/// Bit-for-bit equality: equal bits give equal bounds, where == would let -0 pass for +0.
bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// An object's box at `pose` with the margin Bullet adds for contacts about to happen.
void BoxAt(const btCollisionObject& object, const btTransform& pose, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(pose, min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
}

/// Dampings remembered: bodies of a race share a few.
constexpr std::size_t kDampingsKept = 8;

}  // namespace

SteppedWorld::SteppedWorld(PhysicsScene* scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), scene_(scene) {
    // DampingFor hands out references into this vector; with the room reserved and the size held
    // at kDampingsKept, adding an entry never reallocates.
    dampings_.reserve(kDampingsKept);
}

void SteppedWorld::AddFixedObject(btCollisionObject* object, int group, int mask) {
    // What btCollisionWorld::addCollisionObject does, less the list entry.
    Remember(object);
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    object->setBroadphaseHandle(getBroadphase()->createProxy(min, max, object->getCollisionShape()->getShapeType(),
                                                             object, group, mask, m_dispatcher1));
}

// Keeps the box only when the two poses agree. After the early return the old entry stays in
// known_, where PoseBox rejects it as soon as the pose differs.
void SteppedWorld::RefreshBounds(btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    const bool swept = getDispatchInfo().m_useContinuous && body && !object.isStaticOrKinematicObject();
    if (swept && !SameBits(object.getInterpolationWorldTransform(), object.getWorldTransform())) {
        updateSingleAabb(&object);
        return;
    }
    // The same bounds as updateSingleAabb: with both poses equal, the swept union is one box.
    // The step has just moved the body, so no box kept from before can be for this pose.
    btVector3 min, max;
    BoxAt(object, object.getWorldTransform(), min, max);
    Keep(object, min, max);
    SetBounds(object, min, max);
}

void SteppedWorld::updateAabbs() {
    const bool continuous = getDispatchInfo().m_useContinuous;
    // With no fixed object awake and no forced update, Bullet's own list is enough, and the many
    // fixed entries of order_ need not be visited.
    if (awakeFixed_.empty() && !m_forceUpdateAllAabbs) {
        for (int i = 0; i < m_collisionObjects.size(); ++i) RefreshAwake(*m_collisionObjects[i], continuous);
        return;
    }
    // A fixed object taken along takes its turn where it would stand in Bullet's list.
    for (btCollisionObject* object : order_) RefreshAwake(*object, continuous);
}

void SteppedWorld::RefreshAwake(btCollisionObject& object, bool continuous) {
    if (!m_forceUpdateAllAabbs && !object.isActive()) return;
    if (!continuous || object.getInternalType() != btCollisionObject::CO_RIGID_BODY ||
        object.isStaticOrKinematicObject()) {
        updateSingleAabb(&object);
        return;
    }
    // What updateSingleAabb does, with the box of the pose known from the last refresh.
    btVector3 min, max, predictedMin, predictedMax;
    PoseBox(object, min, max);
    BoxAt(object, object.getInterpolationWorldTransform(), predictedMin, predictedMax);
    // The union of both boxes covers the predicted motion: 0 to 2 now and 3 to 5 predicted on an
    // axis give 0 to 5.
    min.setMin(predictedMin);
    max.setMax(predictedMax);
    SetBounds(object, min, max);
}

void SteppedWorld::Wake(btCollisionObject& object) {
    object.forceActivationState(ACTIVE_TAG);
    const bool fixed = object.getWorldArrayIndex() < 0;
    // Listed once however often it is woken. updateAabbs asks only whether this list is empty,
    // then walks order_ and lets the activation state decide.
    if (fixed && std::find(awakeFixed_.begin(), awakeFixed_.end(), &object) == awakeFixed_.end()) {
        awakeFixed_.push_back(&object);
    }
}

void SteppedWorld::LetSleep(btCollisionObject& object) {
    object.forceActivationState(ISLAND_SLEEPING);
    std::erase(awakeFixed_, &object);
}

// Falls back to computing the box when the object has no slot, its shape is another one or its
// pose differs in any bit. Both ways give a box with the contact margin already in it.
void SteppedWorld::PoseBox(const btCollisionObject& object, btVector3& min, btVector3& max) const {
    const int index = object.getUserIndex3();
    if (index >= 0 && static_cast<std::size_t>(index) < known_.size()) {
        const KnownBox& known = known_[index];
        if (known.shape == object.getCollisionShape() && SameBits(known.pose, object.getWorldTransform())) {
            min = known.min;
            max = known.max;
            return;
        }
    }
    BoxAt(object, object.getWorldTransform(), min, max);
}

void SteppedWorld::Keep(const btCollisionObject& object, const btVector3& min, const btVector3& max) {
    const int index = object.getUserIndex3();
    if (index < 0 || static_cast<std::size_t>(index) >= known_.size()) return;
    KnownBox& known = known_[index];
    known.pose = object.getWorldTransform();
    known.min = min;
    known.max = max;
    known.shape = object.getCollisionShape();
}

void SteppedWorld::SetBounds(btCollisionObject& object, const btVector3& min, const btVector3& max) {
    // The limit is on the squared diagonal, so it stands for a length of 1e6: sides of 600000,
    // 800000 and 0 give exactly 1e12 and go to Bullet. A NaN extent fails the comparison and goes
    // there too.
    if (object.isStaticObject() || (max - min).length2() < btScalar(1e12)) {
        getBroadphase()->setAabb(object.getBroadphaseHandle(), min, max, m_dispatcher1);
    } else {
        updateSingleAabb(&object);  // Bullet's own handling of runaway bounds
    }
}

void SteppedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    Remember(object);
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    Forget(body);
}

void SteppedWorld::removeCollisionObject(btCollisionObject* object) {
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        // Bullet's removeRigidBody also takes the body off the non-static list, which the loops
        // below walk. It calls btCollisionWorld's removal by qualified name, so control does not
        // come back here.
        removeRigidBody(body);
        return;
    }
    // A fixed object is not in Bullet's list; Bullet then only lets its proxy go.
    btCollisionWorld::removeCollisionObject(object);
    Forget(object);
}

int SteppedWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    // Done once ahead of all substeps, so several removals between two steps cost a single rebuild
    // of the list.
    RestoreOrder();
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
    // Each body keeps its own state, so the order they are met in does not matter.
    for (btRigidBody* body : bodies_) {
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

void SteppedWorld::synchronizeMotionStates() {
    if (m_synchronizeAllMotionStates) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getMotionState() && body->isActive()) synchronizeSingleMotionState(body);
    }
}

void SteppedWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        // Damping has to come before the prediction, which integrates the pose from the velocities
        // just set. The reference holds only until the next DampingFor call, which may shift the
        // entries.
        const Damping& damping = DampingFor(body, timeStep);
        btVector3 linear = body.getLinearVelocity(), angular = body.getAngularVelocity();
        linear *= damping.linearFactor;
        angular *= damping.angularFactor;
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

// Looks for an exact match, newest entry first, and otherwise measures the factors on probe_.
// Where Bullet damps by pow(1 - damping, step), a damping of 0.75 over half a second leaves 0.5 of
// the velocity.
const SteppedWorld::Damping& SteppedWorld::DampingFor(const btRigidBody& body, btScalar timeStep) {
    const btScalar linear = body.getLinearDamping(), angular = body.getAngularDamping();
    for (auto it = dampings_.rbegin(); it != dampings_.rend(); ++it) {
        if (it->linear == linear && it->angular == angular && it->step == timeStep) return *it;
    }
    // Bullet's own damping of velocities of 1 leaves its factors (1 * f is f).
    probe_.setDamping(linear, angular);
    probe_.setLinearVelocity(btVector3(1, 1, 1));
    probe_.setAngularVelocity(btVector3(1, 1, 1));
    probe_.applyDamping(timeStep);
    // The oldest entry makes room before the new one goes in, so the size never passes the
    // reserved capacity.
    if (dampings_.size() == kDampingsKept) dampings_.erase(dampings_.begin());
    dampings_.push_back({linear, angular, timeStep, probe_.getLinearVelocity().x(), probe_.getAngularVelocity().x()});
    return dampings_.back();
}

void SteppedWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // Taken before the solver changes the velocities; a world without a scene skips it.
    if (scene_) scene_->SnapshotVelocities();
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        // One body with a threshold is enough to need Bullet's full pass, which handles all the
        // bodies itself.
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    // Contacts from an earlier step, when some body still had a threshold, must go even if none
    // has one now. The hit fractions are reset as Bullet's pass would do.
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
}

void SteppedWorld::Remember(btCollisionObject* object) {
    // The size before the push is the new object's slot; order_ and known_ must grow together.
    object->setUserIndex3(static_cast<int>(order_.size()));
    order_.push_back(object);
    known_.emplace_back();
    if (btRigidBody* body = btRigidBody::upcast(object)) bodies_.push_back(body);
}

void SteppedWorld::Forget(btCollisionObject* object) {
    const int index = object->getUserIndex3();
    // An object that was never remembered, or is already forgotten, fails this test and changes
    // nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= order_.size() || order_[index] != object) return;
    if (btRigidBody* body = btRigidBody::upcast(object)) std::erase(bodies_, body);
    std::erase(awakeFixed_, object);
    btCollisionObject* last = order_.back();
    // The last entry fills the gap, as in Bullet's own removal, and its box moves with it.
    order_[index] = last;
    known_[index] = known_.back();
    last->setUserIndex3(index);
    order_.pop_back();
    known_.pop_back();
    // Must follow the index update above: when the object is itself the last entry, that line has
    // just given it its old slot back.
    object->setUserIndex3(-1);
    reorder_ = true;
}

// Rewrites Bullet's list in the sequence of order_, fixed objects left out. Take A, B, C and a
// fixed F: removing A turns order_ into F, B, C while Bullet's list becomes C, B; this makes it B,
// C.
void SteppedWorld::RestoreOrder() {
    if (!reorder_) return;
    reorder_ = false;
    m_collisionObjects.resize(0);  // keeps its memory
    for (btCollisionObject* object : order_) {
        if (object->getWorldArrayIndex() < 0) continue;  // fixed
        // Bullet finds an object by this index when removing it, so it must match the new
        // position.
        object->setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(object);
    }
}

}  // namespace gf::detail
