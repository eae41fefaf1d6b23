#pragma once

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btTransform.h>

#include "platform/physics/ShapeDesc.h"

namespace gf::detail {

/// Vertex and index arrays a Bullet triangle mesh reads from; they must outlive the shape.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
};

/// A Bullet shape built from a ShapeDesc, with what it needs kept alive.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshStorage> mesh;
    /// Pose of the shape in the object's unscaled coordinates (the scaled centre).
    btTransform offset = btTransform::getIdentity();
};

/// What the shape is for, which decides how some shapes are represented.
enum class ShapeRole {
    StaticSolid,  ///< a static, non-trigger collider
    Kinematic,    ///< moves, but only by game code (concave meshes are kept)
    Dynamic,      ///< simulated: concave meshes become convex hulls (Bullet cannot collide
                  ///< a moving concave mesh with other concave shapes)
    Trigger,      ///< a static or moving trigger volume
};

/// Builds the shape at world scale `scale`. An empty mesh becomes a tiny sphere so the
/// collider stays valid.
BuiltShape BuildShape(const ShapeDesc& desc, const btVector3& scale, ShapeRole role);

}  // namespace gf::detail
