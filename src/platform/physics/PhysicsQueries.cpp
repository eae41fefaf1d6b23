// Ray casts and overlap queries of the physics scene.
#include <algorithm>
#include <optional>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/MeshRayGrid.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/SceneObject.h"

namespace gf::detail {
namespace {

/// Touching counts as overlapping; Bullet's look-ahead points further out do not.
constexpr btScalar kOverlapSlop = 1e-4f;

/// The common gate of every query: layer mask, triggers, and one body's own colliders.
struct QueryGate {
    std::uint32_t layerMask;
    bool queryTriggers;
    const RigidBody* ignore;

    bool Accepts(const Collider& collider) const {
        if (collider.IsTrigger() && !queryTriggers) return false;
        if (ignore && BodyOf(collider) == ignore) return false;
        return (layerMask >> static_cast<unsigned>(collider.Object().Layer())) & 1u;
    }
    bool MayAccept(const btCollisionObject* object) const {
        const CollisionOwner* owner = OwnerOf(object);
        if (!owner) return false;
        for (const Collider* collider : owner->colliders) {
            if (Accepts(*collider)) return true;
        }
        return false;
    }
};

/// Where the segment from→to (as fractions 0..1) enters a box, with the outward normal of the
/// face it enters through; nothing when it misses or starts inside.
std::optional<std::pair<btScalar, btVector3>> EnterBox(const btCollisionObject& object, const btBoxShape& box,
                                                       const btVector3& from, const btVector3& to) {
    const btTransform& pose = object.getWorldTransform();
    const btVector3 origin = pose.invXform(from);
    const btVector3 delta = pose.getBasis().transpose() * (to - from);
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -1.0f, exit = 1.0f;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(delta[i]) < 1e-12f) {
            if (btFabs(origin[i]) > half[i]) return std::nullopt;
            continue;
        }
        btScalar t1 = (-half[i] - origin[i]) / delta[i];
        btScalar t2 = (half[i] - origin[i]) / delta[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return std::nullopt;
    }
    if (axis < 0 || enter < 0.0f || enter > 1.0f) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[axis] = delta[axis] > 0.0f ? -1.0f : 1.0f;
    return std::make_pair(enter, pose.getBasis() * normal);
}

/// What Bullet's ray test hands a result callback for a triangle of a mesh object: the hit in
/// world terms with the triangle's number.
class MeshRayReport : public btTriangleRaycastCallback {
public:
    MeshRayReport(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                  const btCollisionObject& object, const btTransform& pose)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object), pose_(pose) {
        m_hitFraction = result.m_closestHitFraction;
    }

    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        return Report(result_, object_, pose_, normal, fraction, part, triangle);
    }

    /// Hands the hit on to `result` in world terms.
    static btScalar Report(btCollisionWorld::RayResultCallback& result, const btCollisionObject& object,
                           const btTransform& pose, const btVector3& normal, btScalar fraction, int part, int triangle) {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult hit(&object, &shape, pose.getBasis() * normal, fraction);
        return result.addSingleResult(hit, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
    const btTransform& pose_;
};

/// Casts a ray at a mesh object through its grid, as Bullet's ray test of the object would;
/// false when the ray is one for Bullet's own test.
bool CastThroughGrid(const btCollisionObject& object, const MeshRayGrid& grid, const btVector3& from,
                     const btVector3& to, GridStop stop, btCollisionWorld::RayResultCallback& result,
                     std::vector<GridHit>& hits) {
    const btTransform& pose = object.getWorldTransform();
    const btTransform toLocal = pose.inverse();
    MeshRayReport report(toLocal * from, toLocal * to, result, object, pose);
    return grid.Raycast(report, stop, hits);
}

/// Gathers ray hits in one of three ways: the nearest (ties go to the hit found first, as a
/// stable sort of every hit by distance would order them), the first found (then Bullet stops),
/// or every hit, into a caller-owned buffer.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const QueryGate& gate, const btVector3& from, const btVector3& to, RayMode mode,
                 std::vector<RaycastHit>* all, std::vector<GridHit>& gridHits)
        : gate_(gate), from_(from), to_(to), length_((to - from).length()), mode_(mode), all_(all),
          gridHits_(gridHits) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    /// Boxes with an object of their own are cast here exactly: Bullet's iterative convex cast
    /// misses long boxes (ground slabs, kerbs) now and then. Meshes with a ray grid are cast
    /// through it, with Bullet's own hits.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!gate_.MayAccept(object)) return false;
        const btCollisionShape* shape = object->getCollisionShape();
        auto* self = const_cast<RayCollector*>(this);
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                if (const auto hit = EnterBox(*object, *static_cast<const btBoxShape*>(shape), from_, to_)) {
                    btCollisionWorld::LocalRayResult result(object, nullptr, hit->second, hit->first);
                    self->addSingleResult(result, true);
                }
                return false;
            case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
                const MeshRayGrid* grid = static_cast<const GridMeshShape*>(shape)->RayGrid();
                if (!grid) return true;
                const GridStop stop = mode_ == RayMode::Closest ? GridStop::AtNearest
                                      : mode_ == RayMode::Any   ? GridStop::AtFirst
                                                                : GridStop::Never;
                return !CastThroughGrid(*object, *grid, from_, to_, stop, *self, gridHits_);
            }
            default: return true;
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (found_ && mode_ != RayMode::All) return m_closestHitFraction;  // Any: done already
        const CollisionOwner* owner = OwnerOf(result.m_collisionObject);
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = owner ? owner->ColliderAt(child) : nullptr;
        if (!collider || !gate_.Accepts(*collider)) return m_closestHitFraction;
        const float distance = result.m_hitFraction * length_;
        if (mode_ == RayMode::Closest && nearest_ && distance >= nearest_->distance) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = ToGlm(from_.lerp(to_, result.m_hitFraction));
        hit.normal = ToGlm(normal.normalized());
        hit.distance = distance;
        hit.collider = collider;
        hit.rigidBody = BodyOf(*collider);
        hit.object = &collider->Object();
        m_collisionObject = result.m_collisionObject;
        switch (mode_) {
            case RayMode::All: all_->push_back(hit); break;
            case RayMode::Closest:
                nearest_ = hit;
                m_closestHitFraction = result.m_hitFraction;
                break;
            case RayMode::Any:
                nearest_ = hit;
                found_ = true;
                m_closestHitFraction = 0.0f;  // tells Bullet to stop
                break;
        }
        return m_closestHitFraction;
    }

    /// Hands on a member section's hits from the static grid (`first`..`last`), as needsCollision
    /// would cast it.
    void CastThroughStaticGrid(const StaticRayGrid& grid, int member, const GridHit* first, const GridHit* last,
                               const btCollisionObject& object) {
        if (!gate_.MayAccept(&object)) return;
        const btTransform& pose = object.getWorldTransform();
        grid.GridOf(member).HandOn(first, last, m_closestHitFraction, [&](const GridHit& hit, int part, int triangle) {
            return MeshRayReport::Report(*this, object, pose, hit.normal, hit.fraction, part, triangle);
        });
    }

    const std::optional<RaycastHit>& Nearest() const { return nearest_; }

private:
    QueryGate gate_;
    btVector3 from_, to_;
    float length_;
    RayMode mode_;
    std::vector<RaycastHit>* all_;
    std::vector<GridHit>& gridHits_;
    std::optional<RaycastHit> nearest_;
    bool found_ = false;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    /// `found` gathers (registration number, collider) pairs, repeats included.
    OverlapCollector(const QueryGate& gate, const btCollisionObject& query,
                     std::vector<std::pair<std::uint64_t, Collider*>>& found)
        : found_(found), gate_(gate), query_(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return gate_.MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        if (point.getDistance() > kOverlapSlop) return 0;
        const bool firstIsQuery = wrap0->getCollisionObject() == &query_;
        const CollisionOwner* owner = OwnerOf((firstIsQuery ? wrap1 : wrap0)->getCollisionObject());
        Collider* collider = owner ? owner->ColliderAt(firstIsQuery ? index1 : index0) : nullptr;
        if (collider && gate_.Accepts(*collider)) found_.emplace_back(collider->State().serial, collider);
        return 0;
    }

private:
    std::vector<std::pair<std::uint64_t, Collider*>>& found_;
    QueryGate gate_;
    const btCollisionObject& query_;
};

}  // namespace

std::optional<RaycastHit> PhysicsScene::Raycast(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                                                bool queryTriggers, RayMode mode, const RigidBody* ignore) {
    RayCollector collector(QueryGate{layerMask, queryTriggers, ignore}, from, to, mode, nullptr, gridHits_);
    dynamics_->rayTest(from, to, collector);
    return collector.Nearest();
}

void PhysicsScene::GatherNear(const btVector3& min, const btVector3& max, std::uint32_t layerMask,
                              const RigidBody* ignore, std::vector<btCollisionObject*>& near) {
    near.clear();
    const QueryGate gate{layerMask, false, ignore};
    for (const btDbvtNode* leaf : nearLeaves_.Find(*broadphase_, min, max)) {
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (gate.MayAccept(object)) near.push_back(object);
    }
}

std::optional<RaycastHit> PhysicsScene::RaycastAmong(const std::vector<btCollisionObject*>& near,
                                                     const btVector3& from, const btVector3& to,
                                                     std::uint32_t layerMask, const RigidBody* ignore) {
    RayCollector collector(QueryGate{layerMask, false, ignore}, from, to, RayMode::Closest, nullptr, gridHits_);
    if (staticRays_.Wanted() && (raysSinceStaticBuild_ == 0 || raysSinceStaticBuild_ >= kStaticRaysRebuildGap))
        BuildStaticRays();
    ++raysSinceStaticBuild_;
    // The static sections' hits, gathered at once; each is handed on when its section comes.
    const bool gathered =
        staticRays_.Collect(from, to, collector.m_flags, collector.m_closestHitFraction);
    // What Bullet's ray test does with each object its broadphase walk meets, for the objects
    // whose bounds meet the bounds of the segment up to the nearest hit so far: those hold every
    // nearer hit (one only as near would lose to the hit found first anyway).
    btScalar reach = 2.0f;
    btVector3 low = from, high = from;
    for (btCollisionObject* object : near) {
        // A member section without hits has nothing to hand on, whatever its bounds.
        const int member = gathered ? staticRays_.MemberOf(*object) : -1;
        const GridHit *first = nullptr, *last = nullptr;
        if (member >= 0) {
            staticRays_.HitsOf(member, first, last);
            if (first == last) continue;
        }
        if (collector.m_closestHitFraction != reach) {
            reach = collector.m_closestHitFraction;
            const btVector3 end = from.lerp(to, reach);
            low = from;
            high = from;
            low.setMin(end);
            high.setMax(end);
        }
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        if (member >= 0) {
            collector.CastThroughStaticGrid(staticRays_, member, first, last, *object);
            continue;
        }
        if (gathered) staticRays_.Notice(*object);
        if (!collector.needsCollision(proxy)) continue;
        const btTransform fromPose(btQuaternion::getIdentity(), from);
        const btTransform toPose(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                        object->getWorldTransform(), collector);
    }
    return collector.Nearest();
}

void PhysicsScene::BuildStaticRays() {
    staticObjects_.clear();
    for (Collider* collider : colliders_) {
        const ColliderState& state = collider->State();
        if (state.owner.body) continue;
        for (const auto& object : state.objects) staticObjects_.push_back(object.get());
    }
    staticRays_.Build(staticObjects_);
    raysSinceStaticBuild_ = 0;
}

void PhysicsScene::RaycastAll(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                              bool queryTriggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    RayCollector collector(QueryGate{layerMask, queryTriggers, nullptr}, from, to, RayMode::All, &hits, gridHits_);
    dynamics_->rayTest(from, to, collector);
    // Nearest first, equal distances in the order found (an insertion sort: stable, in place,
    // and quick for the few hits a ray has); then one hit per collider, as a mesh reports every
    // face it crosses.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        for (std::size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const auto first = hits.begin(), end = first + static_cast<std::ptrdiff_t>(kept);
        if (std::none_of(first, end, [&](const RaycastHit& u) { return u.collider == hits[i].collider; }))
            hits[kept++] = hits[i];
    }
    hits.resize(kept);
}

void PhysicsScene::OverlapSphere(const btVector3& center, float radius, std::uint32_t layerMask, bool queryTriggers,
                                 ColliderList& colliders) {
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    overlapFound_.clear();
    OverlapCollector collector(QueryGate{layerMask, queryTriggers, nullptr}, query, overlapFound_);
    dynamics_->contactTest(&query, collector);
    // Each collider once, in registration order.
    std::sort(overlapFound_.begin(), overlapFound_.end());
    overlapFound_.erase(std::unique(overlapFound_.begin(), overlapFound_.end()), overlapFound_.end());
    colliders.clear();
    for (const auto& [serial, collider] : overlapFound_) colliders.push_back(collider);
}

}  // namespace gf::detail
