#include "platform/physics/MeshCollider.h"

#include <cmath>

namespace gf {

MeshCollider::MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, bool convex)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), convex_(convex) {
    DropBadTriangles();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    DropBadTriangles();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::DropBadTriangles() {
    for (glm::vec3& v : vertices_) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) v = glm::vec3(0.0f);
    }
    // In place: a kept triangle moves down over dropped ones, never past one not yet read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        indices_[kept++] = a;
        indices_[kept++] = b;
        indices_[kept++] = c;
    }
    indices_.resize(kept);
    // Kept for the collider's life (a shape change rebuilds from them): no spare capacity.
    vertices_.shrink_to_fit();
    indices_.shrink_to_fit();
}

ShapeDesc MeshCollider::Describe() const {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::Mesh;
    desc.vertices = vertices_;
    desc.indices = indices_;
    desc.convex = convex_;
    return desc;
}

}  // namespace gf
