#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/WorldService.h"

namespace gf {

class Collider;

namespace detail {
class PhysicsScene;
}

/// The physics world of one World: a Bullet discrete dynamics world advanced exactly one
/// internal step of Time::kFixedStep per engine physics step. One step, in order:
///   1. colliders, bodies and wheels that changed are placed; moved transforms teleport
///      their bodies; kinematic targets are set;
///   2. Bullet's step; its pre-tick runs every wheel (cast, suspension, spin, friction);
///   3. object transforms receive the body poses;
///   4. contacts are compared with the last step's and delivered: trigger entered, collision
///      began / continuing, to each collider's object and its body's object.
/// Nothing is delivered while Bullet is inside its step. Register with
/// `world.EmplaceService<PhysicsWorld>()` before adding physics components.
class PhysicsWorld : public WorldService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void StepPhysics(World& world) override;

    glm::vec3 Gravity() const;
    /// Default (0, −9.81, 0).
    void SetGravity(const glm::vec3& gravity);

    /// Whether colliders on layers a and b (0..31) touch and trigger each other; by default
    /// every pair does. Also decides what a wheel on layer a can stand on.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// Makes two colliders pass through each other (or touch again with `ignore` false).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

    /// Hands Bullet the colliders, bodies and wheels changed since the last query or step, as
    /// every query does first. The order of these hand-overs decides the order of Bullet's
    /// objects and so the race: code that leaves a query out can keep its point with this.
    void PlaceChanges();

    /// The nearest collider on a layer in `layerMask` that the ray meets within `maxDistance`
    /// (of equally near ones, the first Bullet reports). Triggers only with `queryTriggers`. A
    /// zero direction finds nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers, bool queryTriggers = false);
    /// Whether the ray meets anything at all: it stops at the first collider found (a line of
    /// sight check), so it is cheaper than Raycast.
    bool RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    std::uint32_t layerMask = kAllLayers, bool queryTriggers = false);
    /// Every collider the ray meets, once each, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::uint32_t layerMask = kAllLayers, bool queryTriggers = false);
    /// RaycastAll into a buffer the caller keeps (cleared first), so a query every step
    /// allocates nothing once the buffer has grown; returns the number of hits.
    std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::vector<RaycastHit>& hits, std::uint32_t layerMask = kAllLayers,
                           bool queryTriggers = false);
    /// Every collider inside or touching the sphere, each once, in a stable order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool queryTriggers = false);
    /// OverlapSphere into `colliders` (cleared first); returns the number found. A list made
    /// with the world's recycler (ColliderList::allocator_type(World::Storage())) costs a spawned explosion no
    /// heap allocation.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, ColliderList& colliders,
                              std::uint32_t layerMask = kAllLayers, bool queryTriggers = false);

    /// Every rigid body in the order they joined the world.
    std::vector<BodyState> DumpBodies() const;
    /// DumpBodies as JSON: [{"name":…,"position":[x,y,z],…},…], one body per line.
    std::string DumpBodiesJson() const;
    /// Physics steps taken so far.
    std::uint64_t StepCount() const;

    /// Engine internal: the Bullet side, used by the physics components.
    detail::PhysicsScene& Scene() { return *scene_; }

private:
    /// The segment a ray query covers, or nothing for a ray that finds nothing by definition.
    std::optional<std::pair<glm::vec3, glm::vec3>> Segment(const glm::vec3& origin, const glm::vec3& direction,
                                                           float maxDistance);

    std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace gf
