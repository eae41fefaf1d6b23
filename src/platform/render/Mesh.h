#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gf {

/// An axis-aligned box from `min` to `max`.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

/// Triangle geometry built by content. Per-vertex arrays are either empty or as long as
/// `positions`; `indices` list triangles (three per face, clockwise seen from the front in
/// our left-handed space). Shared between filters as std::shared_ptr<const Mesh>.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;

    /// Empty when the arrays agree, else what is wrong (for a clear error from content).
    std::string Validate() const;
    /// Smooth normals: each vertex gets the normalised sum of its faces' area-weighted normals.
    /// Leaves the mesh unchanged when it is not valid.
    void RecalculateNormals();
    /// The box around every position (a zero box at the origin for an empty mesh).
    Aabb Bounds() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace gf
