#include "platform/physics/ContactTracker.h"

#include <map>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/BodyCore.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"

namespace gf::detail {
namespace {
/// Contact points further apart than this are Bullet's look-ahead, not touching yet.
constexpr btScalar kTouchDistance = 0.01f;
/// Triggers report overlap only.
constexpr btScalar kOverlapDistance = 0.0f;

btVector3 PreSolveVelocity(const Collider& collider) {
    const RigidBody* body = BodyOf(collider);
    return body && body->Core() ? body->Core()->preSolveVelocity : btVector3(0, 0, 0);
}
}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    std::map<PairKey, Event> current;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const CollisionOwner* ownerA = OwnerOf(manifold->getBody0());
        const CollisionOwner* ownerB = OwnerOf(manifold->getBody1());
        if (!ownerA || !ownerB) continue;
        const bool trigger = ownerA->trigger || ownerB->trigger;
        const btScalar limit = trigger ? kOverlapDistance : kTouchDistance;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > limit) continue;
            Collider* ca = ownerA->ColliderAt(point.m_index0);
            Collider* cb = ownerB->ColliderAt(point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool swap = ca->State().serial > cb->State().serial;
            if (swap) std::swap(ca, cb);
            auto [it, added] = current.try_emplace({ca->State().serial, cb->State().serial});
            Event& event = it->second;
            if (added) {
                event.a = ca;
                event.b = cb;
                event.trigger = trigger;
            }
            const btVector3 mid = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            event.contacts.push_back({ToGlm(mid), ToGlm(normal), point.getDistance()});
        }
    }
    std::set<PairKey> touching;
    for (auto& [key, event] : current) {
        touching.insert(key);
        event.began = !previous_.contains(key);
        if (event.trigger && !event.began) continue;
        event.relativeVelocity = ToGlm(PreSolveVelocity(*event.a) - PreSolveVelocity(*event.b));
        events_.push_back(std::move(event));
    }
    previous_ = std::move(touching);
}

void ContactTracker::Deliver(World& world) {
    std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& event : events) {
        if (event.trigger) {
            if (event.a && event.b) DeliverTrigger(world, *event.a, *event.b);
            if (event.a && event.b) DeliverTrigger(world, *event.b, *event.a);
        } else {
            if (event.a && event.b) DeliverCollision(world, *event.a, *event.b, event, false);
            if (event.a && event.b) DeliverCollision(world, *event.b, *event.a, event, true);
        }
    }
}

void ContactTracker::DeliverTrigger(World& world, Collider& receiver, Collider& other) {
    Ref<Collider> otherRef(other);
    SceneObject& own = receiver.Object();
    RigidBody* body = BodyOf(receiver);
    SceneObject* bodyObject = body && &body->Object() != &own ? &body->Object() : nullptr;
    Ref<SceneObject> bodyRef(bodyObject);
    world.DeliverTriggerEntered(own, other);
    if (bodyRef && otherRef) world.DeliverTriggerEntered(*bodyRef, other);
}

void ContactTracker::DeliverCollision(World& world, Collider& receiver, Collider& other, const Event& event,
                                      bool flip) {
    Collision collision;
    collision.collider = &other;
    collision.rigidBody = BodyOf(other);
    collision.object = &other.Object();
    collision.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
    collision.contacts = event.contacts;
    if (flip) {
        for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
    }
    Ref<Collider> otherRef(other);
    SceneObject& own = receiver.Object();
    RigidBody* body = BodyOf(receiver);
    Ref<SceneObject> bodyRef(body && &body->Object() != &own ? &body->Object() : nullptr);
    world.DeliverCollision(own, collision, event.began);
    if (bodyRef && otherRef) world.DeliverCollision(*bodyRef, collision, event.began);
}

}  // namespace gf::detail
