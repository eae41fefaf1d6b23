#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace gf {

/// What a collider's shape is, in the collider's own coordinates and before world scale.
/// Colliders describe themselves with one of these; the physics world builds the shape.
struct ShapeDesc {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};                  ///< offset of the shape from the object's origin
    glm::vec3 size{1.0f};                    ///< Box: full edge lengths
    float radius = 0.5f;                     ///< Sphere, Capsule
    float height = 2.0f;                     ///< Capsule: total length including both caps
    int direction = 1;                       ///< Capsule: 0 = X, 1 = Y, 2 = Z
    std::span<const glm::vec3> vertices;     ///< Mesh (the collider keeps the storage)
    std::span<const std::uint32_t> indices;  ///< Mesh: three per triangle
    bool convex = false;                     ///< Mesh: use the convex hull of the vertices
};

}  // namespace gf
