/*
 * Checks triangle data, derives smooth normals and measures bounds, all from the mesh's own
 * arrays. RecalculateNormals relies on Validate to reject bad indices before it reads positions
 * through them. Bounds needs no such check, as it reads positions alone.
 */
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>

namespace gf {
namespace {
template <class T>
bool MatchesVertexCount(const std::vector<T>& values, std::size_t vertices) {
    return values.empty() || values.size() == vertices;
}
}  // namespace

std::string Mesh::Validate() const {
    const std::size_t vertices = positions.size();
    if (!MatchesVertexCount(normals, vertices)) return "normals do not match the positions";
    if (!MatchesVertexCount(uvs, vertices)) return "uvs do not match the positions";
    if (!MatchesVertexCount(colors, vertices)) return "colors do not match the positions";
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (std::uint32_t index : indices) {
        if (index >= vertices) return "index " + std::to_string(index) + " is past the last vertex";
    }
    return {};
}

void Mesh::RecalculateNormals() {
    // Old normals of the wrong length also stop the work here, so clear them after changing the
    // vertex count.
    if (!Validate().empty()) return;
    std::vector<glm::vec3> sums(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Clockwise winding in a left-handed space: (b - a) x (c - a) points out of the front.
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product stays unnormalised: its length is twice the triangle's area, so larger
        // faces weigh more.
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    normals.resize(positions.size());
    for (std::size_t v = 0; v < sums.size(); ++v) {
        const float length = glm::length(sums[v]);
        // A vertex in no face, or whose faces cancel out, has a zero sum; it gets straight up
        // instead of a division by zero.
        normals[v] = length > 0.0f ? sums[v] / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

Aabb Mesh::Bounds() const {
    if (positions.empty()) return {};
    // Starts from a real point, since a zero box would always take in the origin.
    Aabb box{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

}  // namespace gf
