/*
 * Keeps a capsule's values and copies them into a ShapeDesc on request. Constructor and setters
 * pass each value through the same sanitizers, so Describe never needs to check them. Each setter
 * stores first and then calls ShapeChanged, so the scene is told once the new value is in place.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/ShapeValues.h"

namespace gf {
namespace {
int SanitizeAxis(int axis) { return axis >= 0 && axis <= 2 ? axis : 1; }
}  // namespace

// Nothing is reported here: the base makes its physics record in OnAttached, and ShapeChanged
// reads that record.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center)
    : radius_(SanitizeLength(radius, 0.5f)),
      height_(SanitizeLength(height, 2.0f)),
      direction_(SanitizeAxis(direction)),
      center_(SanitizePoint(center)) {}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = SanitizeLength(radius, 0.5f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = SanitizeLength(height, 2.0f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = SanitizeAxis(direction);
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = SanitizePoint(center);
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::Capsule;
    desc.radius = radius_;
    desc.height = height_;
    desc.direction = direction_;
    desc.center = center_;
    return desc;
}

}  // namespace gf
