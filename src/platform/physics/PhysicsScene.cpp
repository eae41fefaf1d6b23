/*
 * Keeps a Bullet world in step with scene components. Registration only queues colliders, wheels
 * and bodies; Flush turns the queues into collision objects, wheel attachments and rebuilt body
 * shapes. Step flushes, pushes changed transforms into Bullet, simulates, writes body poses back
 * to the transforms and then hands out contacts. A solid collider under a rigid body joins that
 * body's shape, while a trigger or a collider without a body gets collision objects of its own.
 * Transform version numbers, compared with the last synced one, tell movement by game code from
 * movement the simulation wrote.
 */
#include "platform/physics/PhysicsScene.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/base/Log.h"
#include "platform/physics/BodyCore.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PresizedSolver.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SteppedBroadphase.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"
#include "platform/scene/World.h"

namespace gf::detail {
namespace {

// Bullet's memory is pooled from before main, before any Bullet object exists.
[[maybe_unused]] const bool bulletMemoryPooled = InstallBulletMemory();

/// Broadphase gate: whole collision objects whose colliders can touch at all.
class OwnerPairFilter : public btOverlapFilterCallback {
public:
    explicit OwnerPairFilter(const CollisionFilter& filter) : filter_(filter) {}

    // Runs for a pair of bounds, before any shape is looked at. An object without an owner pairs
    // with nothing, and a body's whole collider list is judged as one, so the exact collider pair
    // is left to ChildShapesMayTouch.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const CollisionOwner* a = OwnerOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const CollisionOwner* b = OwnerOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (!a || !b) return false;
        return filter_.ShouldCollide(*a, *b);
    }

private:
    const CollisionFilter& filter_;
};

/// Narrowphase gate for compound children: the exact collider pair (layers, ignored pairs).
bool ChildShapesMayTouch(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    // Place stores the collider in the user pointer of each shape part. A child without one, or
    // one whose collider has left its scene, is let through, since the owners already passed the
    // broadphase gate.
    const auto* a = static_cast<const Collider*>(shape0->getUserPointer());
    const auto* b = static_cast<const Collider*>(shape1->getUserPointer());
    if (!a || !b || !a->State().scene) return true;
    return a->State().scene->Filter().ShouldCollide(*a, *b);
}

// The world's user info is the scene pointer that the constructor passes along with this callback.
void PreTick(btDynamicsWorld* world, btScalar timeStep) {
    static_cast<PhysicsScene*>(world->getWorldUserInfo())->RunWheels(timeStep);
}

// A null b matches no collider, so a caller may name just one.
bool Involves(const CollisionOwner& owner, const Collider* a, const Collider* b) {
    return std::any_of(owner.colliders.begin(), owner.colliders.end(),
                       [&](const Collider* c) { return c == a || c == b; });
}

// Does nothing when the value is absent, so callers need not check that an entry is in the list
// first.
template <class List, class T>
void EraseValue(List& list, const T* value) {
    std::erase(list, value);
}

// Bullet's default pools (4096 contact manifolds and as many pair algorithms, 4 MB, all touched
// at start) are sized for far larger scenes: a race peaks near 120 manifolds. A pool that runs
// dry falls back to the heap, so this bounds memory, not the scene.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

PhysicsScene* SceneFor(const Component& component) {
    if (auto* world = component.GetWorld().GetService<PhysicsWorld>()) return &world->Scene();
    LogWarningOnce("physics components need a PhysicsWorld service in their World; they do nothing");
    return nullptr;
}

// Members are initialised in declaration order, which the header arranges so that the
// configuration exists before the dispatcher that takes it, and all four parts before the dynamics
// world made from them.
PhysicsScene::PhysicsScene()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<SteppedBroadphase>()),
      solver_(std::make_unique<PresizedSolver>(kBodiesAhead, kContactRowsAhead)) {
    // Kinematic bodies meeting static triggers are wanted pairs, not a mistake to report.
    dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() |
                                    btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    dynamics_ = std::make_unique<SteppedWorld>(this, dispatcher_.get(), broadphase_.get(), solver_.get(),
                                               configuration_.get());
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // Bullet sizes its island search to the objects each step; give it a race's worth at once.
    dynamics_->getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(kBodiesAhead));
    // Flush swaps these two, so both need the room or the first swap would bring in an empty
    // buffer.
    for (auto* queue : {&dirtyColliders_, &placing_}) queue->reserve(kQueuedAhead);
    bodies_.reserve(kQueuedAhead);
    retiredShapes_.reserve(kQueuedAhead);
    overlapFound_.reserve(kQueuedAhead);
    gridHits_.reserve(kGridHitsKept);
    // Only moving objects get their bounds refreshed each step; static ones are refreshed when
    // game code moves them (SyncOwnObjects), and otherwise stay put in the broadphase's fixed set.
    dynamics_->setForceUpdateAllAabbs(false);
    // Bullet's own pair caches ask this callback in place of testing the group and mask bits, so
    // layers and ignored pairs decide which objects meet.
    overlapFilter_ = std::make_unique<OwnerPairFilter>(filter_);
    dynamics_->getPairCache()->setOverlapFilterCallback(overlapFilter_.get());
    // The last argument asks for the call before the internal step rather than after it, so wheel
    // forces take part in the same step.
    dynamics_->setInternalTickCallback(PreTick, this, true);
    // The dispatcher looks algorithms up by ordered type pair, so each combination is registered
    // both ways round, with a create function built for the swapped order in the second.
    for (const int convex : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                             CONVEX_HULL_SHAPE_PROXYTYPE}) {
        dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, convex, &compoundConvex_);
        dispatcher_->registerCollisionCreateFunc(convex, COMPOUND_SHAPE_PROXYTYPE, &convexCompound_);
    }
    dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                             &compoundMesh_);
    dispatcher_->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                             &meshCompound_);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
    // Bullet's convex-convex algorithm is the one a box meets a mesh's triangles with.
    const auto& triangles = *static_cast<btConvexConvexAlgorithm::CreateFunc*>(
        configuration_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
    boxMesh_ = std::make_unique<BoxMeshAlgorithm::CreateFunc>(false, triangles);
    meshBox_ = std::make_unique<BoxMeshAlgorithm::CreateFunc>(true, triangles);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, boxMesh_.get());
    dispatcher_->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, meshBox_.get());
    // These callbacks are globals shared by every scene in the process. That works because
    // ChildShapesMayTouch finds the scene through the collider and not through the scene that was
    // constructed last.
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
}

// Each loop walks a copy because the Remove calls erase from the member lists. Colliders go before
// bodies, since removing a solid collider rebuilds its body, which takes the body out of the world
// and adds it again.
PhysicsScene::~PhysicsScene() {
    // Components normally leave before the service dies; any that did not are cut loose.
    for (WheelCollider* wheel : std::vector(wheels_)) RemoveWheel(*wheel);
    for (Collider* collider : std::vector(colliders_)) RemoveCollider(*collider);
    for (BodyCore* core : std::vector(bodies_)) dynamics_->removeRigidBody(core->body.get());
}

// --- Registration -----------------------------------------------------------------

void PhysicsScene::AddCollider(Collider& collider) {
    // A second call for a registered collider returns early, so it keeps its serial and its single
    // list entry. Serials come from one counter shared with bodies, so a collider and a body never
    // hold the same one.
    ColliderState& state = collider.State();
    if (state.scene) return;
    state.scene = this;
    state.serial = nextSerial_++;
    colliders_.push_back(&collider);
    MarkDirty(collider);
}

// Leaves no pointer to the collider in the scene's registration, dirty and woken lists. The order
// matters: Unplace takes the collision objects out of the world while the shape they point to
// still exists, and only then is the shape let go.
void PhysicsScene::RemoveCollider(Collider& collider) {
    ColliderState& state = collider.State();
    if (state.scene != this) return;
    Unplace(collider);
    EraseValue(colliders_, &collider);
    EraseValue(dirtyColliders_, &collider);
    EraseValue(wokenStatics_, &collider);
    filter_.Forget(collider);
    // During a flush Unplace only marks the body dirty, so its compound still refers to this shape
    // until the rebuild at the end. Outside a flush the body has already been rebuilt without it.
    if (flushing_) {
        retiredShapes_.push_back(std::move(state.shape));
    } else {
        state.shape = {};
    }
    state.scene = nullptr;
    state.dirty = false;
}

// The flag keeps a collider in the queue once however often it changes; Place clears it. Colliders
// not registered with this scene are ignored, so callers can pass whatever they find in the
// hierarchy.
void PhysicsScene::MarkDirty(Collider& collider) {
    ColliderState& state = collider.State();
    if (state.scene != this || state.dirty) return;
    state.dirty = true;
    dirtyColliders_.push_back(&collider);
}

// The body must already have a core. It enters the world at once, but its shape is only built by
// the next flush, which the dirty flag asks for.
void PhysicsScene::AddBody(RigidBody& body) {
    BodyCore& core = *body.Core();
    core.serial = nextSerial_++;
    bodies_.push_back(&core);
    dynamics_->addRigidBody(core.body.get());
    core.dirty = true;
    foundColliders_.clear();
    // Colliders and wheels below may so far have been static, or have belonged to a body higher
    // up. Marking them makes the next flush choose their body again.
    body.Object().CollectInChildren(foundColliders_);
    for (Collider* collider : foundColliders_) MarkDirty(*collider);
    foundWheels_.clear();
    body.Object().CollectInChildren(foundWheels_);
    for (WheelCollider* wheel : foundWheels_) MarkDirty(*wheel);
}

// Cuts each link to the core before it leaves the world: solid colliders in its shape, triggers it
// carries, and wheels. All are marked dirty, so the next flush places them against whatever
// NearestBody or AttachWheel then finds.
void PhysicsScene::RemoveBody(RigidBody& body) {
    BodyCore* core = body.Core();
    if (!core) return;
    for (Collider* collider : core->owner.colliders) {
        collider->State().body = nullptr;
        MarkDirty(*collider);
    }
    core->owner.colliders.clear();
    // Carried triggers are not in the core's collider list, so they are found by their owner's
    // body among all registered colliders.
    for (Collider* collider : colliders_) {
        if (collider->State().owner.body == &body) {
            collider->State().owner.body = nullptr;
            carriedStale_ = true;
            MarkDirty(*collider);
        }
    }
    // Walks a copy because DetachWheel erases from core->wheels.
    for (WheelCollider* wheel : std::vector(core->wheels)) {
        DetachWheel(*wheel);
        MarkDirty(*wheel);
    }
    dynamics_->removeRigidBody(core->body.get());
    EraseValue(bodies_, core);
}

// Bodies need no queue: Flush scans the flags of the registered ones.
void PhysicsScene::MarkDirty(BodyCore& core) { core.dirty = true; }

void PhysicsScene::AddWheel(WheelCollider& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end()) return;
    wheels_.push_back(&wheel);
    MarkDirty(wheel);
}

void PhysicsScene::RemoveWheel(WheelCollider& wheel) {
    DetachWheel(wheel);
    EraseValue(wheels_, &wheel);
    EraseValue(dirtyWheels_, &wheel);
}

// An unregistered wheel is ignored, which matters because AddBody passes in every wheel it
// collects from the hierarchy.
void PhysicsScene::MarkDirty(WheelCollider& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) == wheels_.end()) return;
    if (std::find(dirtyWheels_.begin(), dirtyWheels_.end(), &wheel) == dirtyWheels_.end()) {
        dirtyWheels_.push_back(&wheel);
    }
}

// --- Placement --------------------------------------------------------------------

RigidBody* PhysicsScene::NearestBody(const Collider& collider) const {
    for (const SceneObject* object = &collider.Object(); object; object = object->Parent()) {
        if (RigidBody* body = object->GetComponent<RigidBody>(); body && body->Core()) return body;
    }
    return nullptr;
}

// Works in a fixed order: colliders, wheels, then bodies. Bodies come last because placing or
// unplacing a solid collider marks its body dirty, so a body that gains five colliders is rebuilt
// once, not five times. With nothing dirty it returns early, so calling it before each query is
// cheap.
void PhysicsScene::Flush() {
    if (dirtyColliders_.empty() && dirtyWheels_.empty() &&
        std::none_of(bodies_.begin(), bodies_.end(), [](const BodyCore* c) { return c->dirty; })) {
        return;
    }
    flushing_ = true;
    // The batches swap with the queues, so both keep their memory from flush to flush.
    placing_.swap(dirtyColliders_);
    dirtyColliders_.clear();
    for (Collider* collider : placing_) {
        // An entry whose scene or dirty flag was cleared after it was queued is skipped.
        if (collider->State().scene == this && collider->State().dirty) Place(*collider);
    }
    placing_.clear();
    attaching_.swap(dirtyWheels_);
    dirtyWheels_.clear();
    for (WheelCollider* wheel : attaching_) AttachWheel(*wheel);
    attaching_.clear();
    for (BodyCore* core : bodies_) {
        if (core->dirty) RebuildBody(*core);
    }
    // Only now has each dirty compound been rebuilt, so the replaced shapes are no longer referred
    // to and can be freed.
    retiredShapes_.clear();
    flushing_ = false;
}

// Builds the collider afresh and picks where it lives. A trigger gets objects of its own even
// under a body, so a trigger box on a dynamic car body has role Trigger and a separate object,
// while a solid box on the same car has role Dynamic and joins the car's collider list.
void PhysicsScene::Place(Collider& collider) {
    ColliderState& state = collider.State();
    Unplace(collider);
    // The old shape may still be a child of a body's compound, so it is retired rather than freed
    // here.
    retiredShapes_.push_back(std::move(state.shape));
    RigidBody* body = NearestBody(collider);
    const Transform& transform = collider.Object().GetTransform();
    const ShapeRole role = collider.IsTrigger()  ? ShapeRole::Trigger
                           : !body               ? ShapeRole::StaticSolid
                           : body->IsKinematic() ? ShapeRole::Kinematic
                                                 : ShapeRole::Dynamic;
    state.shape = BuildShape(collider.Describe(), ToBt(transform.LossyScale()), role, collider.GetWorld().Storage());
    for (ShapePart& part : state.shape.parts) part.shape->setUserPointer(&collider);
    state.dirty = false;
    if (collider.IsTrigger() || !body) {
        AddOwnObject(collider, body);
        return;
    }
    state.body = body;
    body->Core()->owner.colliders.push_back(&collider);
    MarkDirty(*body->Core());
}

// Undoes either kind of placement and does nothing for a collider that was never placed. It leaves
// state.shape alone: the caller retires or drops it afterwards, because objects must leave the
// world before their shape goes.
void PhysicsScene::Unplace(Collider& collider) {
    ColliderState& state = collider.State();
    if (!state.objects.empty()) {
        // Has to be read before owner.body is cleared below, or the carried list would keep this
        // collider.
        if (state.owner.body) carriedStale_ = true;
        for (auto& object : state.objects) {
            staticRays_.Forget(*object);
            dynamics_->removeCollisionObject(object.get());
        }
        state.objects.clear();
        state.owner.body = nullptr;
        state.owner.colliders.clear();
        state.owner.trigger = false;
    }
    if (!state.body) return;
    BodyCore* core = state.body->Core();
    state.body = nullptr;
    if (!core) return;
    EraseValue(core->owner.colliders, &collider);
    // A flush rebuilds dirty bodies at its end, so marking is enough. Outside one the rebuild must
    // happen now, because RemoveCollider frees the shape as soon as this returns.
    if (flushing_) {
        MarkDirty(*core);
    } else {
        RebuildBody(*core);
    }
}

// Makes one collision object per shape part, all sharing one pose and pointing to the same owner
// record in the collider's state. With a body the objects are kinematic and follow it through
// SyncOwnObjects; without one they are static.
void PhysicsScene::AddOwnObject(Collider& collider, RigidBody* body) {
    ColliderState& state = collider.State();
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.owner.body = body;
    state.owner.colliders.assign(1, &collider);
    state.owner.trigger = collider.IsTrigger();
    if (body) carriedStale_ = true;
    const Transform& transform = collider.Object().GetTransform();
    const btTransform pose = ToBt(transform.Position(), transform.Rotation()) * state.shape.offset;
    state.syncedVersion = transform.Version();
    // Counts parts, not colliders, and restarts the countdown on each arrival, so a batch spread
    // over several steps is settled as one.
    if (!body) {
        staticsArrived_ += state.shape.parts.size();
        settleCountdown_ = kBroadphaseSettleSteps;
    }
    for (const ShapePart& part : state.shape.parts) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(part.shape.get());
        object->setCollisionFlags(flags);
        object->setFriction(collider.Friction());
        object->setRestitution(collider.Bounciness());
        object->setUserPointer(&state.owner);
        object->setWorldTransform(pose);
        // Carried objects must stay awake because their body moves them; static ones start asleep,
        // and a static trigger is woken below for one step.
        object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        const int group = body ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
        // Clears the static bit: AllFilter is -1 and StaticFilter 2, giving -3. Against that mask
        // a static group yields 2 & -3 = 0, a kinematic one 4 & -3 = 4.
        const int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        if (body) {
            dynamics_->addCollisionObject(object.get(), group, mask);
        } else {
            dynamics_->AddFixedObject(object.get(), group, mask);
        }
        state.objects.push_back(std::move(object));
    }
    if (!body && collider.IsTrigger()) WakeForOneStep(collider);
}

void PhysicsScene::SettleBroadphase() {
    // The broadphase moves an object that stopped changing into its fixed tree two steps
    // later, one insertion at a time; once a large batch of static objects (a track) has
    // arrived there, both trees are rebuilt top-down, which keeps ray queries short.
    if (settleCountdown_ == 0 || --settleCountdown_ > 0) return;
    if (staticsArrived_ >= kBroadphaseRebuildBatch) {
        broadphase_->Rebuild();
        nearLeaves_.Forget();
    }
    staticsArrived_ = 0;
}

void PhysicsScene::WakeForOneStep(Collider& collider) {
    for (auto& object : collider.State().objects) dynamics_->Wake(*object);
    // A trigger may be both placed and moved before one step, so it is listed only if not there
    // yet.
    if (std::find(wokenStatics_.begin(), wokenStatics_.end(), &collider) == wokenStatics_.end())
        wokenStatics_.push_back(&collider);
}

void PhysicsScene::LetWokenSleep() {
    for (Collider* collider : wokenStatics_) {
        for (auto& object : collider->State().objects) dynamics_->LetSleep(*object);
    }
    wokenStatics_.clear();
}

// The body is out of the world while its shape and settings change, so Bullet takes it back in
// with the new ones instead of keeping pairs made for the old shape.
void PhysicsScene::RebuildBody(BodyCore& core) {
    dynamics_->removeRigidBody(core.body.get());
    core.RebuildShape();
    core.ApplySettings();
    dynamics_->addRigidBody(core.body.get());
    core.dirty = false;
}

// Climbs to the first object whose body has a core. Detaching first keeps a wheel in at most one
// body's list; if no body is found it stays unattached until it is marked dirty again.
void PhysicsScene::AttachWheel(WheelCollider& wheel) {
    DetachWheel(wheel);
    for (const SceneObject* object = &wheel.Object(); object; object = object->Parent()) {
        RigidBody* body = object->GetComponent<RigidBody>();
        if (!body || !body->Core()) continue;
        body->Core()->wheels.push_back(&wheel);
        WheelSolver::SetBody(wheel, body);
        body->SetNeverSleep(true);
        return;
    }
}

void PhysicsScene::DetachWheel(WheelCollider& wheel) {
    RigidBody* body = wheel.AttachedRigidbody();
    if (!body) return;
    if (body->Core()) EraseValue(body->Core()->wheels, &wheel);
    WheelSolver::SetBody(wheel, nullptr);
}

// --- The step ---------------------------------------------------------------------

void PhysicsScene::Step(World& world) {
    Flush();
    SyncBeforeStep();
    // Passing the fixed step as both elapsed time and substep length, with one substep at most,
    // makes each call advance the simulation by one fixed step.
    dynamics_->stepSimulation(static_cast<btScalar>(Time::kFixedStep), 1, static_cast<btScalar>(Time::kFixedStep));
    ++steps_;
    LetWokenSleep();
    SettleBroadphase();
    SyncAfterStep();
    contacts_.Collect(*dispatcher_);
    contacts_.Deliver(world);
}

void PhysicsScene::SyncBeforeStep() {
    for (BodyCore* core : bodies_) {
        const Transform& transform = core->component.Object().GetTransform();
        // SyncAfterStep records the version after its own write, so a difference here means
        // something else changed the transform.
        const bool moved = transform.Version() != core->syncedVersion;
        if (!moved && !core->movePosition && !core->moveRotation) continue;
        glm::vec3 position = moved ? transform.Position() : core->currentPosition;
        glm::quat rotation = moved ? transform.Rotation() : core->currentRotation;
        // A requested move wins over the transform, separately for position and rotation. With a
        // changed transform and only movePosition set, the body takes the requested position and
        // the transform's rotation, and is placed there directly.
        if (core->movePosition) position = *core->movePosition;
        if (core->moveRotation) rotation = *core->moveRotation;
        core->movePosition.reset();
        core->moveRotation.reset();
        if (core->component.IsKinematic() && !moved) {
            // Kinematic motion: Bullet derives the velocity from the old and new pose.
            core->body->setWorldTransform(ToBt(position + rotation * core->component.CenterOfMass(), rotation));
        } else {
            core->PlaceAt(position, rotation);
            // Making previous and current equal keeps a jump from looking like motion between the
            // two poses.
            core->previousPosition = core->currentPosition = position;
            core->previousRotation = core->currentRotation = rotation;
        }
        core->syncedVersion = transform.Version();
        core->body->activate(true);
        // Automatic bounds updates skip inactive objects, so the new bounds are set here directly.
        dynamics_->updateSingleAabb(core->body.get());
    }
    SyncOwnObjects(colliders_);
}

void PhysicsScene::SyncAfterStep() {
    for (BodyCore* core : bodies_) {
        // Done before the sleep check, so a body that has come to rest ends with both poses equal.
        core->previousPosition = core->currentPosition;
        core->previousRotation = core->currentRotation;
        if (!core->body->isActive() && !core->component.IsKinematic()) continue;
        core->ReadPose(core->currentPosition, core->currentRotation);
        Transform& transform = core->component.Object().GetTransform();
        transform.SetPositionAndRotation(core->currentPosition, core->currentRotation);
        // Writing the transform changes its version. Without recording it here, the next
        // SyncBeforeStep would take the simulation's own result for a move by game code and place
        // the body again.
        core->syncedVersion = transform.Version();
        // Queries before the next step see the bounds the body has now.
        dynamics_->RefreshBounds(*core->body);
    }
    // The step moved bodies only, so only objects carried by a body can have moved since
    // SyncBeforeStep, in the same order as a walk over every collider would meet them.
    if (carriedStale_) {
        carried_.clear();
        for (Collider* collider : colliders_) {
            if (!collider->State().objects.empty() && collider->State().owner.body) carried_.push_back(collider);
        }
        carriedStale_ = false;
    }
    SyncOwnObjects(carried_);
}

// Skips colliders without objects of their own, which move with their body's compound, and those
// whose transform version is unchanged.
void PhysicsScene::SyncOwnObjects(const std::vector<Collider*>& colliders) {
    for (Collider* collider : colliders) {
        ColliderState& state = collider->State();
        if (state.objects.empty()) continue;
        const Transform& transform = collider->Object().GetTransform();
        if (transform.Version() == state.syncedVersion) continue;
        const btTransform pose = ToBt(transform.Position(), transform.Rotation()) * state.shape.offset;
        for (auto& object : state.objects) {
            staticRays_.Forget(*object);  // a moved section leaves the static ray grid
            object->setWorldTransform(pose);
            dynamics_->updateSingleAabb(object.get());
        }
        state.syncedVersion = transform.Version();
        // A moved static trigger is asleep, and so may be a body it now overlaps; waking the
        // trigger lets the pair be processed.
        if (!state.owner.body && collider->IsTrigger()) WakeForOneStep(*collider);
    }
}

void PhysicsScene::SnapshotVelocities() {
    // Taken before contacts are solved, because the solver overwrites these velocities with the
    // result of the impact.
    for (BodyCore* core : bodies_) core->preSolveVelocity = core->body->getLinearVelocity();
}

void PhysicsScene::RunWheels(btScalar timeStep) {
    for (BodyCore* core : bodies_) {
        if (!core->wheels.empty()) WheelSolver::Step(*core, *this, timeStep);
    }
}

// Bullet's own call passes the new vector on to active bodies, so settings are then applied to
// each body, sleeping ones included.
void PhysicsScene::SetGravity(const btVector3& gravity) {
    dynamics_->setGravity(gravity);
    for (BodyCore* core : bodies_) core->ApplySettings();
}

void PhysicsScene::RefilterPairs(const Collider* a, const Collider* b) {
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> rejected;
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        const CollisionOwner* ownerA = OwnerOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const CollisionOwner* ownerB = OwnerOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (!ownerA || !ownerB) continue;
        // With a given, a pair is looked at if either owner holds a or b; with a null, no pair is
        // skipped here.
        if (a && !Involves(*ownerA, a, b) && !Involves(*ownerB, a, b)) continue;
        if (filter_.ShouldCollide(*ownerA, *ownerB)) {
            // Cleaning drops the pair's collision algorithm but keeps the pair, so the next step
            // makes a new one under the changed rules.
            cache->cleanOverlappingPair(pair, dispatcher_.get());
        } else {
            rejected.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
        }
    }
    // Removal waits until the walk is over, because it reorders the pair array that the loop above
    // is indexing.
    for (auto& [p0, p1] : rejected) cache->removeOverlappingPair(p0, p1, dispatcher_.get());
}

}  // namespace gf::detail
