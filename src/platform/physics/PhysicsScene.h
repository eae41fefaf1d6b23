#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxMeshAlgorithm.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/CollisionOwner.h"
#include "platform/physics/CompoundAlgorithm.h"
#include "platform/physics/CompoundMeshAlgorithm.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/MeshRayGrid.h"
#include "platform/physics/NearLeaves.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/StaticRayGrid.h"
#include "platform/physics/SteppedBroadphase.h"
#include "platform/physics/SteppedWorld.h"
#include "platform/physics/TriggerBoxAlgorithm.h"

namespace gf {
class Collider;
class Component;
class RigidBody;
class WheelCollider;
class World;
}  // namespace gf

namespace gf::detail {

struct BodyCore;

/// How a ray query gathers hits: the nearest, any one (it stops at the first), or all.
enum class RayMode { Closest, Any, All };

/// The Bullet side of a PhysicsWorld: owns the dynamics world, places colliders, bodies and
/// wheels, and runs one step (see PhysicsWorld for the order). Internal to the physics target.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    CollisionFilter& Filter() { return filter_; }
    const CollisionFilter& Filter() const { return filter_; }
    std::uint64_t StepCount() const { return steps_; }

    // --- Registration (called by the components' enable/disable hooks) ---------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// The collider's shape or trigger flag changed: it is rebuilt by the next flush.
    void MarkDirty(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void MarkDirty(BodyCore& core);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

    /// Places everything that changed since the last flush. Steps and queries flush first.
    void Flush();
    void Step(World& world);
    /// Re-filters the overlapping pairs after a layer or ignore change (null: every pair).
    void RefilterPairs(const Collider* a = nullptr, const Collider* b = nullptr);
    void SetGravity(const btVector3& gravity);

    const std::vector<BodyCore*>& Bodies() const { return bodies_; }

    // --- Queries (PhysicsQueries.cpp) -----------------------------------------------
    /// The nearest hit along the segment (Closest) or the first found (Any), skipping the
    /// colliders of `ignore`.
    std::optional<RaycastHit> Raycast(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                                      bool queryTriggers, RayMode mode, const RigidBody* ignore = nullptr);
    /// The objects whose bounds meet the box and that hold a solid collider on `layerMask` not
    /// of `ignore`: gathered once for several short rays inside the box (a body's wheels), it
    /// spares each ray its own broadphase walk.
    void GatherNear(const btVector3& min, const btVector3& max, std::uint32_t layerMask, const RigidBody* ignore,
                    std::vector<btCollisionObject*>& near);
    /// Raycast's nearest solid hit, among `near` only (gathered for a box holding the segment).
    std::optional<RaycastHit> RaycastAmong(const std::vector<btCollisionObject*>& near, const btVector3& from,
                                           const btVector3& to, std::uint32_t layerMask, const RigidBody* ignore);
    /// Every collider along the segment once, nearest first, into `hits` (its storage reused).
    void RaycastAll(const btVector3& from, const btVector3& to, std::uint32_t layerMask, bool queryTriggers,
                    std::vector<RaycastHit>& hits);
    /// Into `colliders` (cleared first).
    void OverlapSphere(const btVector3& center, float radius, std::uint32_t layerMask, bool queryTriggers,
                       ColliderList& colliders);

    /// Called by the dynamics world just before it solves contacts.
    void SnapshotVelocities();
    /// Called by the dynamics world at the start of its internal step.
    void RunWheels(btScalar timeStep);

private:
    void Place(Collider& collider);
    void Unplace(Collider& collider);
    void AttachWheel(WheelCollider& wheel);
    void DetachWheel(WheelCollider& wheel);
    void MarkDirty(WheelCollider& wheel);
    /// Moves the own collision objects of those of `colliders` whose transform changed.
    void SyncOwnObjects(const std::vector<Collider*>& colliders);
    void RebuildBody(BodyCore& core);
    void AddOwnObject(Collider& collider, RigidBody* body);
    /// A static trigger sleeps (it still meets every awake body) except in the step after it
    /// was placed or moved, so a resting body it now overlaps hears of it.
    void WakeForOneStep(Collider& collider);
    void LetWokenSleep();
    void SettleBroadphase();
    void SyncBeforeStep();
    void SyncAfterStep();
    RigidBody* NearestBody(const Collider& collider) const;

    // Before the dispatcher, which uses them until it goes.
    CompoundAlgorithm::CreateFunc compoundConvex_{false};
    CompoundAlgorithm::CreateFunc convexCompound_{true};
    CompoundMeshAlgorithm::CreateFunc compoundMesh_{false};
    CompoundMeshAlgorithm::CreateFunc meshCompound_{true};
    TriggerBoxAlgorithm::CreateFunc boxBox_;
    std::unique_ptr<BoxMeshAlgorithm::CreateFunc> boxMesh_, meshBox_;  ///< search with the configuration's
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<SteppedBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SteppedWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> overlapFilter_;
    CollisionFilter filter_;
    ContactTracker contacts_;

    /// Room the lists a flush or query works through have from the start.
    static constexpr std::size_t kQueuedAhead = 256;
    // Room made at start in Bullet's per-step lists: bodies in a busy race, and contact points.
    static constexpr int kBodiesAhead = 256;
    static constexpr int kContactRowsAhead = 1024;
    std::vector<Collider*> colliders_;  // registered, in registration order
    std::vector<BodyCore*> bodies_;     // in the world, in registration order
    std::vector<Collider*> dirtyColliders_;
    std::vector<Collider*> placing_;  // the batch a flush works through
    std::vector<WheelCollider*> wheels_;  // registered
    std::vector<WheelCollider*> dirtyWheels_;
    std::vector<WheelCollider*> attaching_;  // the batch a flush works through
    std::vector<Collider*> foundColliders_;  // a new body's colliders and wheels, kept lists
    std::vector<WheelCollider*> foundWheels_;
    std::vector<Collider*> carried_;  // colliders with objects of their own that a body carries
    bool carriedStale_ = false;
    std::vector<Collider*> wokenStatics_;  // static triggers awake for this step
    std::vector<BuiltShape> retiredShapes_;  // replaced shapes kept until their compound is rebuilt
    NearLeaves nearLeaves_;  // GatherNear's broadphase query
    static constexpr std::size_t kGridHitsKept = 32;      // a ray meets a handful of a section's triangles
    std::vector<GridHit> gridHits_;                      // a mesh ray grid's hits, per query
    /// The static mesh sections' rays in one grid (PhysicsQueries.cpp), built at a query when
    /// wanted, at most once in kStaticRaysRebuildGap wheel rays.
    void BuildStaticRays();
    StaticRayGrid staticRays_;
    static constexpr std::uint64_t kStaticRaysRebuildGap = 256;
    std::uint64_t raysSinceStaticBuild_ = 0;
    std::vector<btCollisionObject*> staticObjects_;  // BuildStaticRays's list
    std::vector<std::pair<std::uint64_t, Collider*>> overlapFound_;  // OverlapSphere's, kept
    std::uint64_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    /// Steps until the broadphase trees may be rebuilt after static objects were added (0:
    /// none pending): the broadphase needs two steps to move them into its fixed tree. Only a
    /// batch of at least kBroadphaseRebuildBatch objects is worth the rebuild.
    static constexpr int kBroadphaseSettleSteps = 3;
    static constexpr std::size_t kBroadphaseRebuildBatch = 64;
    int settleCountdown_ = 0;
    std::size_t staticsArrived_ = 0;
    bool flushing_ = false;
};

/// The physics scene of the world a component lives in, or null (with a warning) when the
/// world has no PhysicsWorld service.
PhysicsScene* SceneFor(const Component& component);

}  // namespace gf::detail
