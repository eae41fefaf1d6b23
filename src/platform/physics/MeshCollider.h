#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace gf {

/// A triangle mesh (three indices per triangle) in the object's coordinates: track surfaces,
/// walls, props. A concave mesh is for static colliders; under a non-kinematic RigidBody it
/// is treated as convex (with a warning), as is any mesh with `convex` set (its hull).
/// Indices out of range and a trailing partial triangle are dropped.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, bool convex = false);

    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    ShapeDesc Describe() const override;

private:
    void DropBadTriangles();

    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
};

}  // namespace gf
