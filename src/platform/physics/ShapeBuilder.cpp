#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/base/Log.h"

namespace gf::detail {
namespace {
constexpr btScalar kMinExtent = 1e-3f;

btVector3 AbsScale(const btVector3& scale) { return scale.absolute(); }

std::unique_ptr<btCollisionShape> BuildCapsule(const ShapeDesc& desc, const btVector3& scale) {
    const int axis = desc.direction;
    const btScalar along = scale[axis];
    const btScalar across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const btScalar radius = std::max(desc.radius * across, kMinExtent);
    const btScalar cylinder = std::max(desc.height * along - 2.0f * radius, btScalar(0));
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> BuildHull(const ShapeDesc& desc, const btVector3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& v : desc.vertices) hull->addPoint(btVector3(v.x, v.y, v.z) * scale, false);
    hull->recalcLocalAabb();
    return hull;
}

BuiltShape BuildTriangleMesh(const ShapeDesc& desc, const btVector3& scale) {
    BuiltShape built;
    auto storage = std::make_unique<MeshStorage>();
    storage->vertices.reserve(desc.vertices.size() * 3);
    for (const glm::vec3& v : desc.vertices) {
        storage->vertices.insert(storage->vertices.end(), {v.x * scale.x(), v.y * scale.y(), v.z * scale.z()});
    }
    storage->indices.assign(desc.indices.begin(), desc.indices.end());
    storage->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(storage->indices.size() / 3), storage->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(desc.vertices.size()), storage->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    built.shape = std::make_unique<btBvhTriangleMeshShape>(storage->arrays.get(), true);
    built.mesh = std::move(storage);
    return built;
}

BuiltShape BuildMesh(const ShapeDesc& desc, const btVector3& scale, ShapeRole role) {
    const bool movable = role == ShapeRole::Dynamic;
    if (desc.indices.empty() || desc.vertices.empty()) {
        if (!desc.vertices.empty() && desc.convex) return {BuildHull(desc, scale), nullptr, btTransform::getIdentity()};
        BuiltShape placeholder;
        placeholder.shape = std::make_unique<btSphereShape>(kMinExtent);
        return placeholder;
    }
    if (desc.convex || movable) {
        if (!desc.convex) LogWarningOnce("a concave MeshCollider on a moving body is used as its convex hull");
        return {BuildHull(desc, scale), nullptr, btTransform::getIdentity()};
    }
    return BuildTriangleMesh(desc, scale);
}
}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc, const btVector3& rawScale, ShapeRole role) {
    const btVector3 scale = AbsScale(rawScale);
    BuiltShape built;
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: {
            const btVector3 half(std::max(desc.size.x * scale.x() * 0.5f, kMinExtent),
                                 std::max(desc.size.y * scale.y() * 0.5f, kMinExtent),
                                 std::max(desc.size.z * scale.z() * 0.5f, kMinExtent));
            built.shape = std::make_unique<btBoxShape>(half);
            break;
        }
        case ShapeDesc::Kind::Sphere:
            built.shape = std::make_unique<btSphereShape>(std::max(desc.radius * scale[scale.maxAxis()], kMinExtent));
            break;
        case ShapeDesc::Kind::Capsule: built.shape = BuildCapsule(desc, scale); break;
        case ShapeDesc::Kind::Mesh: built = BuildMesh(desc, scale, role); break;
    }
    built.offset.setOrigin(btVector3(desc.center.x, desc.center.y, desc.center.z) * rawScale);
    return built;
}

}  // namespace gf::detail
