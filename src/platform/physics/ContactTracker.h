#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Handle.h"
#include "platform/scene/Collision.h"

class btDispatcher;

namespace gf {
class World;
}

namespace gf::detail {

/// Compares the contacts of one step with the last step's and turns them into events:
/// trigger entered, collision began, collision continuing. A collider's own object hears every
/// collider pair; the object of its rigid body hears each other body (or static collider) once
/// per step, however many of its colliders touch it. Collection copies everything it needs out
/// of Bullet, so delivery never touches Bullet and survives handlers that disable or destroy
/// the objects involved.
class ContactTracker {
public:
    /// Room for the pairs a race touches at once (about 120 at the most), so the buffers do not
    /// grow in the middle of one.
    ContactTracker();

    /// Reads Bullet's contact manifolds after a step.
    void Collect(btDispatcher& dispatcher);
    /// Delivers the collected events in a stable order (by collider registration).
    void Deliver(World& world);

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    struct Event {
        PairKey key;
        std::size_t order = 0;  // when its first point was read: ties of a key keep manifold order
        Ref<Collider> a;        // lower serial
        Ref<Collider> b;
        bool trigger = false;
        bool began = false;
        glm::vec3 relativeVelocity{0.0f};    // of a relative to b
        std::vector<ContactPoint> contacts;  // normals from b toward a
    };

    /// A body (or a static collider) and another one it touches, by serial: a body made where
    /// a destroyed one was may reuse its memory, never its serial.
    using EntityPair = std::pair<std::uint64_t, std::uint64_t>;

    static std::uint64_t EntityOf(const Collider& collider);
    Event& NewEvent(const PairKey& key);
    /// Sorts the events by pair and merges the points of a pair met in several manifolds.
    void MergeByPair();
    void Deliver(World& world, Collider& receiver, Collider& other, const Event& event, bool flip);

    static constexpr std::size_t kPairsAhead = 256;
    static constexpr std::size_t kPointsPerEvent = 8;
    static constexpr std::size_t kEventsAhead = 64;  // pairs touching in a busy step, ready made

    // Every buffer keeps its storage from step to step: a steady step allocates nothing.
    std::vector<Event> events_;  // the first `eventCount_` are this step's
    std::size_t eventCount_ = 0;
    std::vector<PairKey> previous_, touching_;                   // sorted
    std::vector<EntityPair> previousEntities_, entitiesNow_;  // sorted
    Collision collision_;                                       // what one hook receives
};

}  // namespace gf::detail
