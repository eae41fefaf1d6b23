#include "platform/physics/SteppedWorld.h"

#include "platform/physics/PhysicsScene.h"

namespace gf::detail {

SteppedWorld::SteppedWorld(PhysicsScene* scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), scene_(scene) {}

void SteppedWorld::AddFixedObject(btCollisionObject* object, int group, int mask) {
    // What btCollisionWorld::addCollisionObject does, less the list entry.
    Remember(object);
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    object->setBroadphaseHandle(getBroadphase()->createProxy(min, max, object->getCollisionShape()->getShapeType(),
                                                             object, group, mask, m_dispatcher1));
}

void SteppedWorld::RefreshBounds(btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    const bool swept = getDispatchInfo().m_useContinuous && body && !object.isStaticOrKinematicObject();
    if (swept && !(object.getInterpolationWorldTransform() == object.getWorldTransform())) {
        updateSingleAabb(&object);
        return;
    }
    // The same bounds as updateSingleAabb: with both poses equal, the swept union is one box.
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (!object.isStaticObject() && !((max - min).length2() < btScalar(1e12))) {
        updateSingleAabb(&object);  // Bullet's own handling of runaway bounds
        return;
    }
    getBroadphase()->setAabb(object.getBroadphaseHandle(), min, max, m_dispatcher1);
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
        removeRigidBody(body);
        return;
    }
    // A fixed object is not in Bullet's list; Bullet then only lets its proxy go.
    btCollisionWorld::removeCollisionObject(object);
    Forget(object);
}

int SteppedWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    RestoreOrder();
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

void SteppedWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (scene_) scene_->SnapshotVelocities();
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
            return;
        }
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
}

void SteppedWorld::Remember(btCollisionObject* object) {
    object->setUserIndex3(static_cast<int>(order_.size()));
    order_.push_back(object);
}

void SteppedWorld::Forget(btCollisionObject* object) {
    const int index = object->getUserIndex3();
    if (index < 0 || static_cast<std::size_t>(index) >= order_.size() || order_[index] != object) return;
    btCollisionObject* last = order_.back();
    order_[index] = last;
    last->setUserIndex3(index);
    order_.pop_back();
    object->setUserIndex3(-1);
    reorder_ = true;
}

void SteppedWorld::RestoreOrder() {
    if (!reorder_) return;
    reorder_ = false;
    m_collisionObjects.resize(0);  // keeps its memory
    for (btCollisionObject* object : order_) {
        if (object->getWorldArrayIndex() < 0) continue;  // fixed
        object->setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(object);
    }
}

}  // namespace gf::detail
