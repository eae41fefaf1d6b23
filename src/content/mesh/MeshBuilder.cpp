/*
 * Gathers shapes into one mesh whose triangles all pass through Triangle. Quad splits into two
 * triangles, and boxes, cylinders and cones are made of quads and triangles, so the check for a
 * builder that keeps nothing sits in that one place. The caller adds shapes in any order and takes
 * the result with Finish, after which the builder can be used again under the same name.
 */
#include "content/mesh/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace gf {

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    if (!kept_) {
        // Remembers that a shape was asked for, which keeps Empty false though no vertex is
        // stored.
        skipped_ = true;
        return;
    }
    // Clockwise seen from the front in a left-handed space: the front normal is (b − a) × (c − a).
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // A triangle without area has no direction, so it gets the up vector; dividing by its zero
    // length would put NaN in the normals.
    normal = length > 0.0f ? normal / length : glm::vec3(0, 1, 0);
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // Corners are not shared between triangles, because each vertex carries its own face's normal;
    // that keeps edges sharp. The uvs are the x and z of the position, so a texture on a vertical
    // face is stretched along its height.
    for (const glm::vec3& p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
        mesh_.uvs.emplace_back(p.x, p.z);
        mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void MeshBuilder::QuadFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             const glm::vec4& color, const glm::vec3& outward) {
    // Only the first triangle is tested, so the four corners should lie in one plane. Listing them
    // as a, d, c, b turns the winding round; a zero dot product keeps the given order.
    if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
        Quad(a, b, c, d, color);
    } else {
        Quad(a, d, c, b, color);
    }
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
                      const glm::quat& rotation) {
    const glm::vec3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return center + rotation * glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Each face listed clockwise as seen from outside.
    Quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), color);      // top
    Quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), color);  // bottom
    Quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), color);      // front +Z
    Quad(corner(1, -1, -1), corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), color);  // back −Z
    Quad(corner(1, -1, 1), corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), color);      // right +X
    Quad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), color);  // left −X
}

void MeshBuilder::Cylinder(const glm::vec3& center, const glm::vec3& axis, float radius, float length, int sides,
                           const glm::vec4& sideColor, const glm::vec4& capColor) {
    const glm::vec3 a = glm::normalize(axis);
    // The cross product needs a helper that is not parallel to the axis. Up serves until the axis
    // is within about 26 degrees of vertical, then X takes over.
    const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, a));
    const glm::vec3 v = glm::cross(a, u);
    const glm::vec3 top = center + a * (length * 0.5f);
    const glm::vec3 bottom = center - a * (length * 0.5f);
    for (int i = 0; i < sides; ++i) {
        const float t0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        const float t1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * radius;
        const glm::vec3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * radius;
        Quad(bottom + r0, bottom + r1, top + r1, top + r0, sideColor);
        Triangle(top, top + r0, top + r1, capColor);
        Triangle(bottom, bottom + r1, bottom + r0, capColor);
    }
}

void MeshBuilder::Cone(const glm::vec3& base, float radius, float height, int sides, const glm::vec4& color) {
    const glm::vec3 apex = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float t0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        const float t1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 p0 = base + glm::vec3(std::cos(t0), 0, std::sin(t0)) * radius;
        const glm::vec3 p1 = base + glm::vec3(std::cos(t1), 0, std::sin(t1)) * radius;
        Triangle(p0, apex, p1, color);
        Triangle(base, p0, p1, color);
    }
}

MeshPtr MeshBuilder::Finish() {
    auto mesh = std::make_shared<Mesh>(std::move(mesh_));
    // The moved-from mesh is in an unspecified state, so a fresh one replaces it, and the name is
    // copied back for the next Finish.
    mesh_ = Mesh{};
    mesh_.name = mesh->name;
    return mesh;
}

}  // namespace gf
