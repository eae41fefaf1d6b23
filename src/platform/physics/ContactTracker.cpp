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
        event.relativeVelocity = ToGlm(PreSolveVelocity(*event.a) - PreSolveVelocity(*event.b));
        events_.push_back(std::move(event));
    }
    previous_ = std::move(touching);
}

void ContactTracker::Deliver(World& world) {
    std::vector<Event> events = std::move(events_);
    events_.clear();
    std::set<EntityPair> touching;
    for (const Event& event : events) {
        for (const bool flip : {false, true}) {
            Collider* receiver = (flip ? event.b : event.a).Get();
            Collider* other = (flip ? event.a : event.b).Get();
            if (receiver && other) Deliver(world, *receiver, *other, event, flip, touching);
        }
    }
    previousEntities_ = std::move(touching);
}

std::uint64_t ContactTracker::EntityOf(const Collider& collider) {
    const RigidBody* body = BodyOf(collider);
    return body && body->Core() ? body->Core()->serial : collider.State().serial;
}

void ContactTracker::Deliver(World& world, Collider& receiver, Collider& other, const Event& event, bool flip,
                             std::set<EntityPair>& touching) {
    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidBody = BodyOf(other);
        collision.object = &other.Object();
        collision.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
        collision.contacts = event.contacts;
        if (flip) {
            for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
        }
    }
    Ref<Collider> otherRef(other);
    RigidBody* body = BodyOf(receiver);
    SceneObject& own = receiver.Object();
    Ref<SceneObject> entityObject(body ? &body->Object() : &own);

    // The collider's own object, when it is not the body's: every collider pair.
    if (entityObject.Get() != &own) {
        if (!event.trigger) {
            world.DeliverCollision(own, collision, event.began);
        } else if (event.began) {
            world.DeliverTriggerEntered(own, other);
        }
    }
    // The body's object (or a static collider's): once per step for each other body, however
    // many of the body's colliders touch it, so a car of several boxes enters a trigger once.
    if (!otherRef || !entityObject) return;
    const EntityPair key{EntityOf(receiver), EntityOf(other)};
    if (!touching.insert(key).second) return;
    const bool began = !previousEntities_.contains(key);
    if (!event.trigger) {
        world.DeliverCollision(*entityObject, collision, began);
    } else if (began) {
        world.DeliverTriggerEntered(*entityObject, other);
    }
}

}  // namespace gf::detail
