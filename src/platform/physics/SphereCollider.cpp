/*
 * Holds a sphere's radius and centre, sanitized in the constructor and both setters, so Describe
 * copies them without checks.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/ShapeValues.h"

namespace gf {

SphereCollider::SphereCollider(float radius, const glm::vec3& center)
    : radius_(SanitizeLength(radius, 0.5f)), center_(SanitizePoint(center)) {}

void SphereCollider::SetRadius(float radius) {
    radius_ = SanitizeLength(radius, 0.5f);
    // Comes after the store, so a Describe call from here on sees the new radius.
    ShapeChanged();
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = SanitizePoint(center);
    ShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::Sphere;
    desc.radius = radius_;
    desc.center = center_;
    return desc;
}

}  // namespace gf
