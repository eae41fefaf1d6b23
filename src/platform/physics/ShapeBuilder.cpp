/*
 * Turns a collider's ShapeDesc into Bullet shapes at a given world scale. BuildShape drops the
 * signs of the scale, switches on the kind and appends parts to the result; a mesh is passed on to
 * become a hull, a placeholder sphere or triangle mesh parts, depending on its data and role.
 * Scale is multiplied into dimensions and vertices here. Bullet reads triangle arrays in place, so
 * a triangle mesh part carries its storage along with its shape.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/base/Log.h"
#include "platform/physics/MeshRayGrid.h"

namespace gf::detail {
namespace {
// Lower bound for radii and box half extents, so a zero size or a zero scale still gives a shape
// with some volume.
constexpr btScalar kMinExtent = 1e-3f;

btVector3 AbsScale(const btVector3& scale) { return scale.absolute(); }

std::unique_ptr<btCollisionShape> BuildCapsule(const ShapeDesc& desc, const btVector3& scale) {
    const int axis = desc.direction;
    // The length follows the scale of the capsule's own axis, the radius the larger of the other
    // two. Height 2, radius 0.5, direction 1 and scale (1, 3, 2) give radius 1 and cylinder 6 - 2
    // = 4. The direction must be 0, 1 or 2, as it indexes the scale.
    const btScalar along = scale[axis];
    const btScalar across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const btScalar radius = std::max(desc.radius * across, kMinExtent);
    // Bullet takes the length between the cap centres, while height includes both caps. A height
    // under two radii clamps to 0, which leaves a sphere.
    const btScalar cylinder = std::max(desc.height * along - 2.0f * radius, btScalar(0));
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

std::unique_ptr<btCollisionShape> BuildHull(const ShapeDesc& desc, const btVector3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update that each added point would otherwise trigger; the
    // single recalcLocalAabb after the loop does it for all points.
    for (const glm::vec3& v : desc.vertices) hull->addPoint(btVector3(v.x, v.y, v.z) * scale, false);
    hull->recalcLocalAabb();
    return hull;
}

ShapePart Part(std::unique_ptr<btCollisionShape> shape) { return {std::move(shape), nullptr}; }

/// A triangle mesh shape; `withGrid` adds a ray grid (for a mesh with collision objects of its own,
/// which rays meet directly).
ShapePart TriangleMeshPart(std::vector<btScalar> vertices, std::vector<int> indices, bool withGrid) {
    auto storage = std::make_unique<MeshStorage>();
    storage->vertices = std::move(vertices);
    storage->indices = std::move(indices);
    // The vertex array keeps raw pointers into both vectors, so they are filled first and must not
    // be resized later. Holding the storage by unique_ptr keeps those addresses valid when the
    // part is moved. Strides are in bytes.
    storage->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(storage->indices.size() / 3), storage->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(storage->vertices.size() / 3), storage->vertices.data(),
        3 * static_cast<int>(sizeof(btScalar)));
    ShapePart part;
    part.shape = std::make_unique<GridMeshShape>(storage->arrays.get(), storage->vertices.data(),
                                                 storage->indices.data(),
                                                 static_cast<int>(storage->indices.size() / 3), withGrid);
    part.mesh = std::move(storage);
    return part;
}

/// The cell of kMeshSectionSize a triangle's centroid lies in.
std::array<int, 3> SectionOf(const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 centroid = (a + b + c) / 3.0f;
    std::array<int, 3> cell{};
    // Floor, not truncation, so cells on both sides of zero stay separate: with 32 m cells a
    // centroid of (-1, 5, 40) lies in cell (-1, 0, 1).
    for (int i = 0; i < 3; ++i) cell[i] = static_cast<int>(std::floor(centroid[i] / kMeshSectionSize));
    return cell;
}

/// The mesh as triangle mesh shapes: one, or for a large static mesh one per section cell
/// (in cell order, each with only the vertices its triangles use).
std::vector<ShapePart> BuildTriangleMesh(const ShapeDesc& desc, const btVector3& scale, bool sectioned,
                                         bool withGrid) {
    std::vector<btVector3> points;
    points.reserve(desc.vertices.size());
    for (const glm::vec3& v : desc.vertices) points.emplace_back(v.x * scale.x(), v.y * scale.y(), v.z * scale.z());
    const std::size_t triangles = desc.indices.size() / 3;
    std::map<std::array<int, 3>, std::vector<std::uint32_t>> sections;  // triangle numbers per cell
    for (std::uint32_t t = 0; t < triangles; ++t) {
        // Without sectioning every triangle gets cell (0, 0, 0) and one part results. Exactly 512
        // triangles still stay whole; 513 are split.
        const std::array<int, 3> cell =
            sectioned && triangles > kMeshSectionMinTriangles
                ? SectionOf(points[desc.indices[3 * t]], points[desc.indices[3 * t + 1]], points[desc.indices[3 * t + 2]])
                : std::array<int, 3>{};
        sections[cell].push_back(t);
    }
    std::vector<ShapePart> parts;
    // Maps a mesh vertex to its number within the current section, -1 while unused there.
    // Triangles (7, 9, 4) and (9, 7, 2) become (0, 1, 2) and (1, 0, 3).
    std::vector<int> remap(points.size(), -1);
    for (const auto& [cell, members] : sections) {
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        std::vector<std::uint32_t> used;
        indices.reserve(members.size() * 3);
        for (const std::uint32_t t : members) {
            for (int corner = 0; corner < 3; ++corner) {
                const std::uint32_t v = desc.indices[3 * t + static_cast<std::uint32_t>(corner)];
                if (remap[v] < 0) {
                    remap[v] = static_cast<int>(used.size());
                    used.push_back(v);
                    vertices.insert(vertices.end(), {points[v].x(), points[v].y(), points[v].z()});
                }
                indices.push_back(remap[v]);
            }
        }
        // Resets just the entries this section touched, so the next section numbers its vertices
        // from 0 without clearing the whole table.
        for (const std::uint32_t v : used) remap[v] = -1;
        parts.push_back(TriangleMeshPart(std::move(vertices), std::move(indices), withGrid));
    }
    return parts;
}

/// Adds the mesh's parts to `built`.
void BuildMesh(const ShapeDesc& desc, const btVector3& scale, ShapeRole role, BuiltShape& built) {
    const bool movable = role == ShapeRole::Dynamic;
    // A hull needs only points, so a convex mesh without indices is still built from its vertices.
    if (desc.indices.empty() || desc.vertices.empty()) {
        if (!desc.vertices.empty() && desc.convex) {
            built.parts.push_back(Part(BuildHull(desc, scale)));
        } else {
            built.parts.push_back(Part(std::make_unique<btSphereShape>(kMinExtent)));
        }
        return;
    }
    if (desc.convex || movable) {
        if (!desc.convex) LogWarningOnce("a concave MeshCollider on a moving body is used as its convex hull");
        built.parts.push_back(Part(BuildHull(desc, scale)));
        return;
    }
    // A kinematic mesh is a child of its body's compound, which rays meet through Bullet.
    for (ShapePart& part :
         BuildTriangleMesh(desc, scale, role == ShapeRole::StaticSolid, role != ShapeRole::Kinematic)) {
        // Only StaticSolid can yield several parts; a concave trigger mesh stays in one piece but
        // gets a ray grid.
        built.parts.push_back(std::move(part));
    }
}
}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc, const btVector3& rawScale, ShapeRole role,
                      const std::shared_ptr<BlockRecycler>& recycler) {
    const btVector3 scale = AbsScale(rawScale);
    BuiltShape built(recycler);
    switch (desc.kind) {
        case ShapeDesc::Kind::Box: {
            // Bullet boxes take half extents: size 2 at scale 3 gives 3. Each axis is clamped
            // separately, so a flat box keeps its other two sizes.
            const btVector3 half(std::max(desc.size.x * scale.x() * 0.5f, kMinExtent),
                                 std::max(desc.size.y * scale.y() * 0.5f, kMinExtent),
                                 std::max(desc.size.z * scale.z() * 0.5f, kMinExtent));
            built.parts.push_back(Part(std::make_unique<btBoxShape>(half)));
            break;
        }
        case ShapeDesc::Kind::Sphere:
            built.parts.push_back(
                Part(std::make_unique<btSphereShape>(std::max(desc.radius * scale[scale.maxAxis()], kMinExtent))));
            break;
        case ShapeDesc::Kind::Capsule: built.parts.push_back(Part(BuildCapsule(desc, scale))); break;
        case ShapeDesc::Kind::Mesh: BuildMesh(desc, scale, role, built); break;
    }
    // The centre uses the signed scale, so a mirrored object has its shape on the mirrored side:
    // centre x 1 at scale -2 lands at -2.
    built.offset.setOrigin(btVector3(desc.center.x, desc.center.y, desc.center.z) * rawScale);
    return built;
}

}  // namespace gf::detail
