/*
 * Derives six inward-facing planes from a view-projection matrix and tests spheres against them.
 */
#include "app/window/FrameView.h"

#include <glm/geometric.hpp>

namespace gf {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes columns first, so a row takes element i of each column.
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Unit normals make the plane distance comparable with a radius in world units.
    for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::SphereVisible(const glm::vec3& center, float radius) const {
    for (const glm::vec4& plane : planes_) {
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace gf
