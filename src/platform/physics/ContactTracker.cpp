/*
 * Turns the contact points Bullet holds after a step into one event per pair of colliders, then
 * hands each event to both sides. Collect reads the manifolds into a reused pool, has the events
 * sorted and merged, and marks as begun those whose key the last step lacked. Deliver passes them
 * to the world and works out separately, per pair of bodies, what has begun. Each Collect is to be
 * followed by one Deliver, since both compare with sorted lists left by their previous call.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <cstdint>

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
    eventCount_ = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const CollisionOwner* ownerA = OwnerOf(manifold->getBody0());
        const CollisionOwner* ownerB = OwnerOf(manifold->getBody1());
        if (!ownerA || !ownerB) continue;
        const bool trigger = ownerA->trigger || ownerB->trigger;
        const btScalar limit = trigger ? kOverlapDistance : kTouchDistance;
        std::size_t current = SIZE_MAX;  // the event this manifold's last point went to
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > limit) continue;
            Collider* ca = ownerA->ColliderAt(point.m_index0);
            Collider* cb = ownerB->ColliderAt(point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // The lower serial goes first, so serials 7 and 3 give the key (3, 7) whichever way
            // round Bullet holds the pair.
            const bool swap = ca->State().serial > cb->State().serial;
            if (swap) std::swap(ca, cb);
            const PairKey key{ca->State().serial, cb->State().serial};
            // Points in a row for one pair share an event. If a manifold's points alternate
            // between pairs, a key gets several events, which MergeByPair joins. The event is kept
            // by index because NewEvent may move the pool.
            if (current == SIZE_MAX || events_[current].key != key) {
                Event& event = NewEvent(key);
                event.a = ca;
                event.b = cb;
                event.trigger = trigger;
                current = eventCount_ - 1;
            }
            const btVector3 mid = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            events_[current].contacts.push_back({ToGlm(mid), ToGlm(normal), point.getDistance()});
        }
    }
    // Has to come before the keys are copied: touching_ is then sorted and free of duplicates, as
    // the next step's binary search requires.
    MergeByPair();
    touching_.clear();
    for (std::size_t i = 0; i < eventCount_; ++i) {
        Event& event = events_[i];
        touching_.push_back(event.key);
        // previous_ still holds the last step's keys here. With (1, 2) and (1, 5) there and (1, 5)
        // and (2, 3) now, only (2, 3) has begun.
        event.began = !std::binary_search(previous_.begin(), previous_.end(), event.key);
        event.relativeVelocity = ToGlm(PreSolveVelocity(*event.a) - PreSolveVelocity(*event.b));
    }
    std::swap(previous_, touching_);
}

ContactTracker::ContactTracker() {
    events_.resize(kEventsAhead);
    for (Event& event : events_) event.contacts.reserve(kPointsPerEvent);
    events_.reserve(kPairsAhead);
    collision_.contacts.reserve(kPointsPerEvent * 8);
    for (auto* pairs : {&previous_, &touching_}) pairs->reserve(kPairsAhead);
    for (auto* entities : {&previousEntities_, &entitiesNow_}) entities->reserve(kPairsAhead);
}

ContactTracker::Event& ContactTracker::NewEvent(const PairKey& key) {
    // A new pool entry starts with room for the points of a few manifolds of one pair.
    if (eventCount_ == events_.size()) events_.emplace_back().contacts.reserve(kPointsPerEvent);
    Event& event = events_[eventCount_++];
    event.key = key;
    event.order = eventCount_;
    event.began = false;
    event.contacts.clear();
    return event;
}

void ContactTracker::MergeByPair() {
    const auto end = events_.begin() + static_cast<std::ptrdiff_t>(eventCount_);
    // Most steps meet every pair once and in order already: nothing to sort or merge then.
    if (std::adjacent_find(events_.begin(), end, [](const Event& x, const Event& y) { return !(x.key < y.key); }) ==
        end) {
        return;
    }
    // std::sort may reorder equal keys, so the order number breaks ties and merged points stay in
    // the order they were read.
    std::sort(events_.begin(), end, [](const Event& x, const Event& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    // Closes up the kept events at the front. For keys K, K, L the second K's points join entry 0,
    // then L swaps from index 2 into 1, and two events remain.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < eventCount_; ++i) {
        if (kept > 0 && events_[kept - 1].key == events_[i].key) {
            std::vector<ContactPoint>& into = events_[kept - 1].contacts;
            into.insert(into.end(), events_[i].contacts.begin(), events_[i].contacts.end());
            continue;
        }
        if (kept != i) std::swap(events_[kept], events_[i]);  // keeps every buffer in the pool
        ++kept;
    }
    eventCount_ = kept;
}

void ContactTracker::Deliver(World& world) {
    entitiesNow_.clear();
    // A second call without a new Collect would find no events and leave previousEntities_ empty,
    // so the next step would take every touching body for a new one.
    const std::size_t count = std::exchange(eventCount_, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const Event& event = events_[i];
        for (const bool flip : {false, true}) {
            Collider* receiver = (flip ? event.b : event.a).Get();
            Collider* other = (flip ? event.a : event.b).Get();
            if (receiver && other) Deliver(world, *receiver, *other, event, flip);
        }
    }
    std::swap(previousEntities_, entitiesNow_);
}

// Colliders of one body share its core's serial, which folds them into one entity; a collider
// without a body stands for itself.
std::uint64_t ContactTracker::EntityOf(const Collider& collider) {
    const RigidBody* body = BodyOf(collider);
    return body && body->Core() ? body->Core()->serial : collider.State().serial;
}

void ContactTracker::Deliver(World& world, Collider& receiver, Collider& other, const Event& event, bool flip) {
    Collision& collision = collision_;
    collision.contacts.clear();
    // A trigger's hook gets only the other collider, so the collision is filled for solid contacts
    // alone. Seen from b, normals and velocity change sign: if a moves at 5 towards a resting b, b
    // is told -5.
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidBody = BodyOf(other);
        collision.object = &other.Object();
        collision.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
        collision.contacts.assign(event.contacts.begin(), event.contacts.end());
        if (flip) {
            for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
        }
    }
    // Taken before the first hook, which may destroy either object; both are tested again before
    // the second.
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
    const auto slot = std::lower_bound(entitiesNow_.begin(), entitiesNow_.end(), key);
    // The first event of a body pair speaks for it: the hook gets that collider pair's contacts,
    // not those of later pairs. Inserting at the lower bound keeps the list sorted for the next
    // step's search.
    if (slot != entitiesNow_.end() && *slot == key) return;
    entitiesNow_.insert(slot, key);
    // Asks about bodies, not colliders: if one box of a car enters a gate in one step and another
    // box in the next, event.began is true both times, but this only the first.
    const bool began = !std::binary_search(previousEntities_.begin(), previousEntities_.end(), key);
    if (!event.trigger) {
        world.DeliverCollision(*entityObject, collision, began);
    } else if (began) {
        world.DeliverTriggerEntered(*entityObject, other);
    }
}

}  // namespace gf::detail
