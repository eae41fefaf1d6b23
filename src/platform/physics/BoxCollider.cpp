/*
 * Holds a box's size and centre, sanitized on entry, and hands them out as a shape description.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/ShapeValues.h"

namespace gf {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center)
    : size_(SanitizeExtent(size)), center_(SanitizePoint(center)) {}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = SanitizeExtent(size);
    // Signalled after the store, so a Describe made in response sees the new size.
    ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = SanitizePoint(center);
    ShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::Box;
    desc.size = size_;
    desc.center = center_;
    return desc;
}

}  // namespace gf
