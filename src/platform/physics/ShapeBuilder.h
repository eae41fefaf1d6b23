#pragma once

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btTransform.h>

#include "platform/base/BlockRecycler.h"
#include "platform/physics/ShapeDesc.h"

namespace gf::detail {

/// Vertex and index arrays a Bullet triangle mesh reads from; they must outlive the shape.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
};

/// One Bullet shape with what it needs kept alive.
struct ShapePart {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshStorage> mesh;
};

/// The Bullet shapes built from a ShapeDesc: one part, except for a large static triangle
/// mesh, which is cut into sections of nearby triangles, each a part with bounds of its own,
/// so a ray or a contact only walks the sections it is near.
struct BuiltShape {
    /// Parts in a world's recycled memory, so placing a spawned collider reuses a block.
    using PartList = std::vector<ShapePart, RecyclingAllocator<ShapePart>>;

    BuiltShape() = default;
    explicit BuiltShape(const std::shared_ptr<BlockRecycler>& recycler) : parts(PartList::allocator_type(recycler)) {}
    BuiltShape(BuiltShape&&) noexcept = default;
    BuiltShape& operator=(BuiltShape&&) noexcept = default;

    PartList parts;
    /// Pose of the shapes in the object's unscaled coordinates (the scaled centre).
    btTransform offset = btTransform::getIdentity();

    /// The shape of a collider that has one (every collider except a sectioned mesh).
    btCollisionShape* Main() const { return parts.empty() ? nullptr : parts.front().shape.get(); }
};

/// What the shape is for, which decides how some shapes are represented.
enum class ShapeRole {
    StaticSolid,  ///< a static, non-trigger collider
    Kinematic,    ///< moves, but only by game code (concave meshes are kept)
    Dynamic,      ///< simulated: concave meshes become convex hulls (Bullet cannot collide
                  ///< a moving concave mesh with other concave shapes)
    Trigger,      ///< a static or moving trigger volume
};

/// Side of the cubic cells a large static mesh is cut into (by triangle centroid), in metres.
inline constexpr btScalar kMeshSectionSize = 32.0f;
/// Static meshes up to this many triangles stay in one piece.
inline constexpr std::size_t kMeshSectionMinTriangles = 512;

/// Builds the shape at world scale `scale`, its part list in `recycler` (null: the heap). An
/// empty mesh becomes a tiny sphere so the collider stays valid.
BuiltShape BuildShape(const ShapeDesc& desc, const btVector3& scale, ShapeRole role,
                      const std::shared_ptr<BlockRecycler>& recycler = nullptr);

}  // namespace gf::detail
