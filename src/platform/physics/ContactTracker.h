#pragma once

#include <cstdint>
#include <set>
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
    /// Reads Bullet's contact manifolds after a step.
    void Collect(btDispatcher& dispatcher);
    /// Delivers the collected events in a stable order (by collider registration).
    void Deliver(World& world);

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    struct Event {
        Ref<Collider> a;  // lower serial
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
    void Deliver(World& world, Collider& receiver, Collider& other, const Event& event, bool flip,
                 std::set<EntityPair>& touching);

    std::set<PairKey> previous_;
    std::set<EntityPair> previousEntities_;
    std::vector<Event> events_;
};

}  // namespace gf::detail
