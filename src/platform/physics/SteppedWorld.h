#pragma once

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace gf::detail {

class PhysicsScene;

/// Bullet's dynamics world with what our step adds to it:
/// - just before contacts are solved, the scene records every body's velocity (collisions
///   report the speed of the impact, not the one after it);
/// - no pose prediction for continuous collision that no body asks for;
/// - fixed objects (the collision objects of static colliders, solid or trigger: track sections,
///   walls, props, checkpoints, pickups) join the broadphase but not the object list Bullet walks
///   several times a step (bounds refresh, kinematic state, simulation islands). A static object
///   that sleeps is only skipped there, so leaving it out changes nothing but the cost; one woken
///   for a step (a trigger moved by game code) has its bounds refreshed at its place in the list
///   as Bullet would. The list still keeps the order it would have with them in it (an addition
///   goes last, a removal is filled by the last object), because that order decides the order
///   of bounds updates, pairs and islands, and so the order in which contacts are solved.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    /// `scene` (may be null) records the velocities before the contact solve.
    SteppedWorld(PhysicsScene* scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* configuration);

    /// Adds a collision object that never moves by itself and sleeps unless woken through Wake:
    /// in the broadphase (rays, pairs) but not in Bullet's object list. Removed by
    /// removeCollisionObject.
    void AddFixedObject(btCollisionObject* object, int group, int mask);
    /// Wakes an object for the step to come (Bullet's ACTIVE_TAG); a fixed object joins the step's
    /// bounds refresh at its place in the order. Fixed objects are woken through here only.
    void Wake(btCollisionObject& object);
    /// Puts a woken object back to sleep (ISLAND_SLEEPING).
    void LetSleep(btCollisionObject& object);
    /// Refreshes the broadphase bounds of an object as Bullet's own step would, computing a body's
    /// swept bounds once when its pose and predicted pose are the same (after a step).
    void RefreshBounds(btCollisionObject& object);
    /// Bullet's bounds refresh of every awake object at the start of collision detection. A body's
    /// swept bounds join the box of its pose and the one of its predicted pose; the first is the
    /// box RefreshBounds made after the last step whenever the body has not been moved since.
    void updateAabbs() override;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;
    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    /// Bullet walks every object for kinematic bodies; only rigid bodies can be one.
    void saveKinematicState(btScalar timeStep) override;
    /// Bullet calls out for every awake body; only a body with a motion state has one to set.
    void synchronizeMotionStates() override;

protected:
    /// Bullet's damping and pose prediction of every moving body. Damping multiplies a body's
    /// velocities by two powers that depend on its damping and the step alone; here they are
    /// worked out by Bullet once for each damping met (a probe body damped from velocities of 1)
    /// and the velocities multiplied as Bullet multiplies them. Bullet's additional damping,
    /// which no body here has and Bullet does not tell of, is not applied.
    void predictUnconstraintMotion(btScalar timeStep) override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    /// Bullet predicts every body's pose here for swept-sphere contacts; a body without a
    /// continuous-collision threshold only has its hit fraction reset, so without any the
    /// prediction is skipped.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    /// Appends to `order_`; an object's place there is its user index 3.
    void Remember(btCollisionObject* object);
    /// A body's box (contact threshold added) for the pose it was made for, bit for bit.
    struct KnownBox {
        btTransform pose;
        btVector3 min, max;
        const btCollisionShape* shape = nullptr;  ///< null: nothing known
    };
    /// The box of `object`'s current pose, from `known_` when it was made for these very bits.
    void PoseBox(const btCollisionObject& object, btVector3& min, btVector3& max) const;
    void Keep(const btCollisionObject& object, const btVector3& min, const btVector3& max);
    /// Bullet's refresh of one object in its step: awake objects only, a body's swept bounds with
    /// the box of its pose from `known_` when it has one.
    void RefreshAwake(btCollisionObject& object, bool continuous);
    /// Sets the broadphase bounds unless they ran away (then Bullet's own refresh deals with it).
    void SetBounds(btCollisionObject& object, const btVector3& min, const btVector3& max);
    void Forget(btCollisionObject* object);
    /// Puts Bullet's list back into the order of `order_` after removals.
    void RestoreOrder();

    /// Bullet's factors for a body's damping over a step.
    struct Damping {
        btScalar linear = 0, angular = 0, step = 0;  ///< what they are for
        btScalar linearFactor = 1, angularFactor = 1;
    };
    const Damping& DampingFor(const btRigidBody& body, btScalar timeStep);

    PhysicsScene* scene_;
    std::vector<btCollisionObject*> order_;  ///< every object, fixed ones too, as Bullet would list them
    std::vector<KnownBox> known_;            ///< by place in `order_`
    std::vector<btRigidBody*> bodies_;       ///< the rigid bodies among them, in no kept order
    std::vector<btCollisionObject*> awakeFixed_;  ///< fixed objects woken for the step
    bool reorder_ = false;
    std::vector<Damping> dampings_;  ///< each damping met, most recent last
    btSphereShape probeShape_{1.0f};
    btRigidBody probe_{0.0f, nullptr, &probeShape_};  ///< damped by Bullet to learn its factors
};

}  // namespace gf::detail
