/*
 * Forwards the public physics calls to the one PhysicsScene this object owns, checking glm values
 * and turning them into Bullet's on the way. Ray queries pass through Segment, sphere queries
 * check their own input, and both flush pending component changes before the scene is asked, so
 * they run against the colliders and bodies as last set. Collision rules are written to the
 * scene's filter first and the pairs refiltered afterwards. The dump methods read state through
 * the RigidBody components and do not flush.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "platform/math/MathUtil.h"
#include "platform/physics/BodyCore.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gf {
namespace {

// Reads `count` floats lying side by side, which is why callers pass the address of a vector's x.
void WriteVector(std::ostream& out, const float* values, int count) {
    out << '[';
    for (int i = 0; i < count; ++i) out << (i ? "," : "") << values[i];
    out << ']';
}

void WriteJsonString(std::ostream& out, const std::string& text) {
    out << '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(c) << std::dec << std::setfill(' ');
        } else {
            out << c;
        }
    }
    out << '"';
}

}  // namespace

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<detail::PhysicsScene>()) {}

// Defaulted here because deleting the scene needs the complete PhysicsScene, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::StepPhysics(World& world) { scene_->Step(world); }

glm::vec3 PhysicsWorld::Gravity() const { return detail::ToGlm(scene_->Dynamics().getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    // A gravity that is not finite is dropped without a report and the old one stays.
    if (Finite(gravity)) scene_->SetGravity(detail::ToBt(gravity));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    // An unchanged rule returns here, which spares the refiltering below.
    if (scene_->Filter().LayersCollide(a, b) == collide) return;
    scene_->Filter().SetLayerCollision(a, b, collide);
    // Has to follow the filter change, since the pairs are judged by what the filter holds now.
    scene_->RefilterPairs();
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return scene_->Filter().LayersCollide(a, b); }

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (scene_->Filter().IsIgnored(a, b) == ignore) return;
    scene_->Filter().SetIgnored(a, b, ignore);
    scene_->RefilterPairs(&a, &b);
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return scene_->Filter().IsIgnored(a, b);
}

std::optional<std::pair<glm::vec3, glm::vec3>> PhysicsWorld::Segment(const glm::vec3& origin,
                                                                     const glm::vec3& direction, float maxDistance) {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN, which compares false with everything, is rejected
    // too.
    if (!(length > 1e-9f) || !Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f)) return std::nullopt;
    // Infinity times a zero component is NaN, so an endless ray is cut to 1e6. Origin (0,1,0),
    // direction (0,0,2) and distance 10 give the end point (0,1,10).
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    // Comes after the checks: a rejected ray hands nothing to Bullet, which matters to callers
    // that depend on the order of hand-overs.
    scene_->Flush();
    return std::make_pair(origin, origin + direction / length * reach);
}

void PhysicsWorld::PlaceChanges() { scene_->Flush(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool queryTriggers) {
    const auto segment = Segment(origin, direction, maxDistance);
    if (!segment) return std::nullopt;
    return scene_->Raycast(detail::ToBt(segment->first), detail::ToBt(segment->second), layerMask, queryTriggers,
                           detail::RayMode::Closest);
}

bool PhysicsWorld::RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              std::uint32_t layerMask, bool queryTriggers) {
    const auto segment = Segment(origin, direction, maxDistance);
    return segment && scene_->Raycast(detail::ToBt(segment->first), detail::ToBt(segment->second), layerMask,
                                      queryTriggers, detail::RayMode::Any);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool queryTriggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, hits, layerMask, queryTriggers);
    return hits;
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::vector<RaycastHit>& hits, std::uint32_t layerMask, bool queryTriggers) {
    // Cleared before the ray is checked, so a rejected ray returns 0 and leaves no hits of an
    // earlier query.
    hits.clear();
    const auto segment = Segment(origin, direction, maxDistance);
    if (segment) {
        scene_->RaycastAll(detail::ToBt(segment->first), detail::ToBt(segment->second), layerMask, queryTriggers,
                           hits);
    }
    return hits.size();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   bool queryTriggers) {
    ColliderList colliders;
    OverlapSphere(center, radius, colliders, layerMask, queryTriggers);
    // The two vector types differ in their allocator, so the pointers are copied and cannot be
    // moved.
    return {colliders.begin(), colliders.end()};
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, ColliderList& colliders,
                                        std::uint32_t layerMask, bool queryTriggers) {
    colliders.clear();
    // Unlike a ray's distance, an infinite radius is refused and not capped.
    if (!Finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return 0;
    scene_->Flush();
    scene_->OverlapSphere(detail::ToBt(center), radius, layerMask, queryTriggers, colliders);
    return colliders.size();
}

std::vector<BodyState> PhysicsWorld::DumpBodies() const {
    std::vector<BodyState> states;
    for (const detail::BodyCore* core : scene_->Bodies()) {
        const RigidBody& body = core->component;
        states.push_back({body.Object().Name(), body.Position(), body.Rotation(), body.Velocity(),
                          body.AngularVelocity(), body.IsSleeping()});
    }
    return states;
}

std::string PhysicsWorld::DumpBodiesJson() const {
    std::ostringstream out;
    // Nine significant digits are enough to read the same float back.
    out << std::setprecision(9) << "[";
    bool first = true;
    for (const BodyState& s : DumpBodies()) {
        // The comma goes before each body but the first, so none trails; with no bodies the text
        // is "[", a line break and "]".
        out << (first ? "\n" : ",\n") << "{\"name\":";
        first = false;
        WriteJsonString(out, s.name);
        // Copied to fix the order as w, x, y, z whatever glm's memory layout; no rotation prints
        // as [1,0,0,0].
        const float rotation[4] = {s.rotation.w, s.rotation.x, s.rotation.y, s.rotation.z};
        out << ",\"position\":";
        WriteVector(out, &s.position.x, 3);
        out << ",\"rotation\":";
        WriteVector(out, rotation, 4);
        out << ",\"velocity\":";
        WriteVector(out, &s.velocity.x, 3);
        out << ",\"angularVelocity\":";
        WriteVector(out, &s.angularVelocity.x, 3);
        out << ",\"sleeping\":" << (s.sleeping ? "true" : "false") << "}";
    }
    out << "\n]";
    return out.str();
}

std::uint64_t PhysicsWorld::StepCount() const { return scene_->StepCount(); }

}  // namespace gf
