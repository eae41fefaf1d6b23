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
/// Static boxes with an edge longer than this are built as triangle meshes.
constexpr btScalar kLargeBoxEdge = 20.0f;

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

BuiltShape BuildTriangleMesh(const ShapeDesc& desc, const btVector3& scale);

/// The box as 12 outward-facing triangles; exact for ray casts at any size.
BuiltShape BuildBoxMesh(const btVector3& half) {
    std::vector<glm::vec3> corners;
    for (int i = 0; i < 8; ++i) {
        corners.emplace_back((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                             (i & 4) ? half.z() : -half.z());
    }
    const std::vector<std::uint32_t> faces = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                                              2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    ShapeDesc mesh;
    mesh.kind = ShapeDesc::Kind::Mesh;
    mesh.vertices = corners;
    mesh.indices = faces;
    return BuildTriangleMesh(mesh, btVector3(1, 1, 1));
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
            if (role == ShapeRole::StaticSolid && 2.0f * half[half.maxAxis()] > kLargeBoxEdge) {
                built = BuildBoxMesh(half);
            } else {
                built.shape = std::make_unique<btBoxShape>(half);
            }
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
